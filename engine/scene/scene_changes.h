// Counts the changes to objects that queries over the scene read: a transform starting to differ
// from what was last read of it, or an object's layer. Equal counts mean nothing of the kind
// changed in between, anywhere, so a consumer that read everything at the first can skip the
// second.
#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

class SceneChanges {
 public:
  static uint64_t Count() { return count_.load(std::memory_order_relaxed); }
  static void Note() { count_.fetch_add(1, std::memory_order_relaxed); }

 private:
  static inline std::atomic<uint64_t> count_{0};
};

}  // namespace engine
