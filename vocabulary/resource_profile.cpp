/*
 * Applies a signed change to gold or level, stores the clamped total, then raises an event
 * carrying that total, even when clamping left it unchanged.
 */
#include "vocabulary/resource_profile.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "vocabulary/game_events.h"

using Orvane::Core::Runtime::EventManager::EventManager;

namespace {

// Saturating, so a huge delta cannot wrap the total around
int32_t AddClamped(int32_t value, int32_t delta, int32_t floor) {
  // Widened before adding: INT32_MAX + 1 would overflow in 32 bits, but here clamps to INT32_MAX.
  int64_t sum = static_cast<int64_t>(value) + delta;
  sum = std::clamp<int64_t>(sum, floor, INT32_MAX);
  return static_cast<int32_t>(sum);
}

}  // namespace

void ResourceProfile::ChangeGold(int32_t delta) {
  Gold = AddClamped(Gold, delta, 0);
  ::ChangeGold event;
  event.Gold = Gold;
  EventManager::Instance().Raise(event);
}

void ResourceProfile::ChangeLevel(int32_t delta) {
  // A default profile holds level 0, so even a delta of 0 lifts it to 1.
  Level = AddClamped(Level, delta, 1);
  ::ChangeLevel event;
  event.Level = Level;
  EventManager::Instance().Raise(event);
}
