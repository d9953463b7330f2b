/*
 * Keeps one GL buffer and rewrites its start on each upload, reallocating only when the contents
 * outgrow it.
 */
#include "engine/render/gl/gl_stream_buffer.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine {

GlStreamBuffer::~GlStreamBuffer() {
  if (id_) glDeleteBuffers(1, &id_);
}

void GlStreamBuffer::Upload(unsigned target, const void* data, size_t bytes) {
  if (!id_) glGenBuffers(1, &id_);
  glBindBuffer(target, id_);
  if (bytes > capacity_) {
    // From 1000 bytes, a request for 1200 grows to 1500 and one for 2000 to 2000.
    capacity_ = std::max(bytes, capacity_ + capacity_ / 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace engine
