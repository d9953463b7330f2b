/*
 * Holds a framebuffer with a colour and a depth renderbuffer, remade when the wanted size changes.
 * Resize must succeed before Bind, BlitToWindow or Read have anything to work on: until then the
 * framebuffer name is 0, which is the window's own. Bind directs drawing here, and the other two
 * take the finished colour out.
 */
#include "engine/render/gl/gl_frame_target.h"

#include <epoxy/gl.h>

#include "engine/base/log.h"

namespace engine {

GlFrameTarget::~GlFrameTarget() {
  Release();
}

void GlFrameTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names and size make a second Release harmless and leave Resize no match to return early
  // on.
  framebuffer_ = color_ = depth_ = 0;
  size_ = glm::ivec2(0);
}

bool GlFrameTarget::Resize(glm::ivec2 size) {
  if (size == size_ && framebuffer_) return true;
  Release();
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Log::Error("Cannot make the frame target: its framebuffer is incomplete");
    Release();
    return false;
  }
  // Stored only on success, so after a failure the next Resize tries again even at the same size.
  size_ = size;
  return true;
}

void GlFrameTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_.x, size_.y);
}

void GlFrameTarget::BlitToWindow() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Source and destination rectangles are equal, so nothing is scaled; depth stays behind.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image GlFrameTarget::Read() const {
  Image image;
  image.width = size_.x;
  image.height = size_.y;
  image.pixels.resize(static_cast<size_t>(size_.x) * static_cast<size_t>(size_.y) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL returns the bottom row first, while the image wants its top row first.
  image.FlipRows();
  // Blending leaves partial alpha behind, which an image viewer would show as see-through
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

}  // namespace engine
