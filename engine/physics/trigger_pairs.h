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
  // A pair with its colliders' ids, the lower first, so that comparing reads no collider
  struct Keyed {
    uint64_t firstId;
    uint64_t secondId;
    Pair pair;
  };

  // Where `keyed` is in table_, or the empty slot it would go to
  uint32_t Slot(const Keyed& keyed) const;

  // Sorted by ids
  std::vector<Keyed> pairs_;
  Changes changes_;
  // Kept from update to update: this step's pairs, each once, and an open-addressing table of
  // their indices
  std::vector<Keyed> now_;
  std::vector<uint32_t> table_;
  std::vector<bool> continued_;
  std::vector<Keyed> kept_;
  std::vector<Keyed> fresh_;
};

}  // namespace engine
