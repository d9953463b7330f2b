// The collider pairs in trigger contact after the last fixed step, and which pairs began or ended
// contact since the step before. For the physics files only.
#pragma once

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

  // `touching` may hold duplicates and either order within a pair; it is taken, and handed back
  // holding the pairs of the step before for its storage to be reused. The changes stay valid
  // until the next update.
  const Changes& Update(std::vector<Pair>& touching);
  // A removed collider's pairs end without being reported
  void Forget(const ColliderEntry* collider);

 private:
  // Sorted, each pair's first having the lower id
  std::vector<Pair> pairs_;
  Changes changes_;
};

}  // namespace engine
