#include "engine/physics/trigger_pairs.h"

#include <algorithm>
#include <utility>

#include "engine/physics/physics_entries.h"

namespace engine {
namespace {

// Function objects, which the sort inlines
struct Before {
  template <class Keyed>
  bool operator()(const Keyed& a, const Keyed& b) const {
    return a.firstId != b.firstId ? a.firstId < b.firstId : a.secondId < b.secondId;
  }
};

struct Same {
  template <class Keyed>
  bool operator()(const Keyed& a, const Keyed& b) const {
    return a.firstId == b.firstId && a.secondId == b.secondId;
  }
};

}  // namespace

const TriggerPairs::Changes& TriggerPairs::Update(const std::vector<Pair>& touching) {
  next_.clear();
  for (const Pair& pair : touching) {
    const uint64_t a = pair.first->id, b = pair.second->id;
    next_.push_back(a < b ? Keyed{a, b, pair} : Keyed{b, a, {pair.second, pair.first}});
  }
  std::sort(next_.begin(), next_.end(), Before{});
  next_.erase(std::unique(next_.begin(), next_.end(), Same{}), next_.end());

  changes_.entered.clear();
  changes_.exited.clear();
  // Both lists sorted: one walk finds the pairs only one of them holds
  const Before precedes;
  auto now = next_.begin(), then = pairs_.begin();
  while (now != next_.end() || then != pairs_.end()) {
    if (then == pairs_.end() || (now != next_.end() && precedes(*now, *then))) {
      changes_.entered.push_back((now++)->pair);
    } else if (now == next_.end() || precedes(*then, *now)) {
      changes_.exited.push_back((then++)->pair);
    } else {
      ++now;
      ++then;
    }
  }
  pairs_.swap(next_);
  return changes_;
}

void TriggerPairs::Forget(const ColliderEntry* collider) {
  std::erase_if(pairs_, [collider](const Keyed& keyed) {
    return keyed.pair.first == collider || keyed.pair.second == collider;
  });
}

}  // namespace engine
