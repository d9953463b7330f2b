// The offscreen colour and depth target each frame is drawn into before it is copied to the
// window, so the last frame stays readable for screenshots whenever they are asked for.
#pragma once

#include <glm/vec2.hpp>

#include "engine/render/image.h"

namespace engine {

class GlFrameTarget {
 public:
  GlFrameTarget() = default;
  ~GlFrameTarget();
  GlFrameTarget(const GlFrameTarget&) = delete;
  GlFrameTarget& operator=(const GlFrameTarget&) = delete;

  // Remakes the attachments when the size changed; false, with the error logged, when the
  // target cannot be made
  bool Resize(glm::ivec2 size);
  void Bind() const;
  // Copies the frame to the window's back buffer
  void BlitToWindow() const;
  // The pixels, rows from the top, fully opaque
  Image Read() const;
  glm::ivec2 size() const { return size_; }

 private:
  void Release();

  glm::ivec2 size_{0};
  unsigned framebuffer_ = 0;
  unsigned color_ = 0;
  unsigned depth_ = 0;
};

}  // namespace engine
