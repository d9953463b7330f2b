// The collider pairs in trigger contact after the last fixed step, and which pairs began or ended
// contact since the step before. For the physics files only.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct ColliderEntry;

class TriggerPairs {
 public:
  struct Pair {
    ColliderEntry* first;
    ColliderEntry* second;
  };
  struct Changes {
    std::vector<Pair> entered;
    std::vector<Pair> exited;
  };

  // `touching` may hold duplicates and either order within a pair. Each change lists its pairs
  // in the order of their colliders' ids, the lower id first; the changes stay valid until the
  // next update.
  const Changes& Update(const std::vector<Pair>& touching);
  // A removed collider's pairs end without being reported
  void Forget(const ColliderEntry* collider);

 private:
  // A pair with its colliders' ids, so that sorting reads no collider
  struct Keyed {
    uint64_t firstId;
    uint64_t secondId;
    Pair pair;
  };

  // Sorted by ids, each pair's first having the lower id
  std::vector<Keyed> pairs_;
  std::vector<Keyed> next_;
  Changes changes_;
};

}  // namespace engine
