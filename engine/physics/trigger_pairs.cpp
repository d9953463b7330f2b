/*
 * Compares the touching pairs of two successive steps to find which contacts began and ended.
 * Update() first brings the new pairs into the sorted, duplicate-free form that pairs_ already
 * has, because both set differences depend on it.
 */
#include "engine/physics/trigger_pairs.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/physics/physics_entries.h"

namespace engine {
namespace {

bool Before(const TriggerPairs::Pair& a, const TriggerPairs::Pair& b) {
  if (a.first->id != b.first->id) return a.first->id < b.first->id;
  return a.second->id < b.second->id;
}

bool Same(const TriggerPairs::Pair& a, const TriggerPairs::Pair& b) {
  return a.first == b.first && a.second == b.second;
}

}  // namespace

const TriggerPairs::Changes& TriggerPairs::Update(std::vector<Pair>& touching) {
  for (Pair& pair : touching) {
    // Makes (7, 3) and (3, 7) the same pair, so the duplicate can be dropped.
    if (pair.second->id < pair.first->id) std::swap(pair.first, pair.second);
  }
  std::sort(touching.begin(), touching.end(), Before);
  touching.erase(std::unique(touching.begin(), touching.end(), Same), touching.end());

  changes_.entered.clear();
  changes_.exited.clear();
  std::set_difference(touching.begin(), touching.end(), pairs_.begin(), pairs_.end(),
                      std::back_inserter(changes_.entered), Before);
  std::set_difference(pairs_.begin(), pairs_.end(), touching.begin(), touching.end(),
                      std::back_inserter(changes_.exited), Before);
  // Must follow both differences, which still need the previous step's pairs.
  pairs_.swap(touching);
  return changes_;
}

void TriggerPairs::Forget(const ColliderEntry* collider) {
  // Erasing keeps the order sorted. Call this while the entry still exists, since the next
  // Update() reads the ids of the pairs kept here.
  std::erase_if(pairs_, [collider](const Pair& pair) {
    return pair.first == collider || pair.second == collider;
  });
}

}  // namespace engine
