// A GL buffer refilled with new contents, often every frame: its store is kept at capacity and
// only grows (by half again at least), so a refill is one glBufferSubData and never a new object.
#pragma once

#include <cstddef>

namespace engine {

class GlStreamBuffer {
 public:
  GlStreamBuffer() = default;
  ~GlStreamBuffer();
  GlStreamBuffer(const GlStreamBuffer&) = delete;
  GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

  // Binds the buffer to `target` (GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER) and writes `bytes`
  // from `data` at its start; the buffer object is made on the first call
  void Upload(unsigned target, const void* data, size_t bytes);
  unsigned id() const { return id_; }
  size_t capacity() const { return capacity_; }

 private:
  unsigned id_ = 0;
  size_t capacity_ = 0;
};

}  // namespace engine
