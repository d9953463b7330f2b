/*
 * Compares the pairs touching in this step with the sorted list from the step before and reports
 * the differences. Update fills the table through Slot, looks the old pairs up in it, and leaves a
 * merged, sorted list for the next call. Forget edits that list between updates.
 */
#include "engine/physics/trigger_pairs.h"

#include <algorithm>
#include <iterator>

#include "engine/physics/physics_entries.h"

namespace engine {
namespace {

constexpr uint32_t kEmpty = ~uint32_t{0};

// A function object, which the sort inlines
struct Before {
  template <class Keyed>
  bool operator()(const Keyed& a, const Keyed& b) const {
    return a.firstId != b.firstId ? a.firstId < b.firstId : a.secondId < b.secondId;
  }
};

}  // namespace

uint32_t TriggerPairs::Slot(const Keyed& keyed) const {
  const auto mask = static_cast<uint32_t>(table_.size() - 1);
  // The low bits of a product depend only on the low bits of the id, so the slot comes from the
  // upper half.
  auto slot = static_cast<uint32_t>(
      ((keyed.firstId * 0x9E3779B97F4A7C15ull) ^ (keyed.secondId * 0xC2B2AE3D27D4EB4Full)) >> 32);
  // Ends because Update keeps the table at most half full, so an empty slot exists.
  for (slot &= mask;; slot = (slot + 1) & mask) {
    const uint32_t index = table_[slot];
    if (index == kEmpty) return slot;
    if (now_[index].firstId == keyed.firstId && now_[index].secondId == keyed.secondId) {
      return slot;
    }
  }
}

// The step's pairs go into a hash table; the last step's, walked in order, are kept or have
// ended; those the table holds beyond them began and are sorted, which is few at a time
const TriggerPairs::Changes& TriggerPairs::Update(const std::vector<Pair>& touching) {
  // Stays a power of two, as the mask in Slot requires: 9 pairs need 18 slots and get 32.
  size_t capacity = 16;
  while (capacity < 2 * touching.size()) capacity *= 2;
  table_.assign(capacity, kEmpty);
  now_.clear();
  for (const Pair& pair : touching) {
    const uint64_t a = pair.first->id, b = pair.second->id;
    // Pairs (7, 3) and (3, 7) both become (3, 7), so the second is dropped as a duplicate.
    const Keyed keyed = a < b ? Keyed{a, b, pair} : Keyed{b, a, {pair.second, pair.first}};
    const uint32_t slot = Slot(keyed);
    if (table_[slot] != kEmpty) continue;
    table_[slot] = static_cast<uint32_t>(now_.size());
    now_.push_back(keyed);
  }

  changes_.entered.clear();
  changes_.exited.clear();
  continued_.assign(now_.size(), false);
  kept_.clear();
  for (const Keyed& keyed : pairs_) {
    const uint32_t index = table_[Slot(keyed)];
    if (index == kEmpty) {
      changes_.exited.push_back(keyed.pair);
    } else {
      continued_[index] = true;
      kept_.push_back(keyed);
    }
  }
  fresh_.clear();
  for (size_t i = 0; i < now_.size(); ++i) {
    if (!continued_[i]) fresh_.push_back(now_[i]);
  }
  std::sort(fresh_.begin(), fresh_.end(), Before{});
  for (const Keyed& keyed : fresh_) changes_.entered.push_back(keyed.pair);

  pairs_.clear();
  // Both inputs are sorted and share no pair, so merging keeps the order that the next update's
  // exits inherit.
  std::merge(kept_.begin(), kept_.end(), fresh_.begin(), fresh_.end(), std::back_inserter(pairs_),
             Before{});
  return changes_;
}

// Without this the next update would report an exit naming the removed collider.
void TriggerPairs::Forget(const ColliderEntry* collider) {
  std::erase_if(pairs_, [collider](const Keyed& keyed) {
    return keyed.pair.first == collider || keyed.pair.second == collider;
  });
}

}  // namespace engine
