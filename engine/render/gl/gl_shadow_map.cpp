#include "engine/render/gl/gl_shadow_map.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_state.h"
#include "engine/render/gl/gl_texture.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// Casters this far behind the fitted region, towards the light, still throw shadows into it
constexpr float kCasterReach = 60.0f;
// Map texels around a caster that a receiver's filter can reach: its 5 x 5 taps of 2 x 2
// texels each, and one more for rounding
constexpr float kFilterReach = 4.0f;

}  // namespace

GlShadowMap::~GlShadowMap() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (maskTexture_) glDeleteTextures(1, &maskTexture_);
}

bool GlShadowMap::Create() {
  // Linear filtering of the comparisons is the first softening; the shader's 5 x 5 taps the second
  texture_ = MakeTexture({.width = kSize,
                          .height = kSize,
                          .format = GlTexelFormat::Depth24,
                          .filter = GlFilter::Linear,
                          .compareDepth = true},
                         nullptr);
  maskTexture_ = MakeTexture({.width = kMaskSize,
                              .height = kMaskSize,
                              .format = GlTexelFormat::Red8,
                              .filter = GlFilter::Nearest},
                             mask_.data());
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) Log::Error("Cannot make the shadow map: its framebuffer is incomplete");
  return complete;
}

glm::mat4 GlShadowMap::Fit(const Camera& camera, glm::vec3 lightForward) {
  // The slice of the view from the near plane to the shadow distance, from its corner rays
  glm::vec2 size = camera.pixelSize();
  glm::vec3 forward = camera.transform().forward();
  float depths[] = {camera.nearClipPlane,
                    std::min(camera.farClipPlane, camera.nearClipPlane + kDistance)};
  std::array<glm::vec3, 8> corners;
  int count = 0;
  for (glm::vec2 screen :
       {glm::vec2(0.0f), glm::vec2(size.x, 0.0f), glm::vec2(0.0f, size.y), size}) {
    Ray ray = camera.ScreenPointToRay(screen);
    float along = glm::dot(ray.direction, forward);
    for (float depth : depths) {
      corners[count++] = ray.GetPoint((depth - camera.nearClipPlane) / along);
    }
  }
  glm::vec3 center(0.0f);
  for (const glm::vec3& corner : corners) center += corner / 8.0f;
  float radius = 0.0f;
  for (const glm::vec3& corner : corners) radius = std::max(radius, glm::distance(corner, center));
  // A radius in whole units keeps the texel size steady while the camera turns
  radius = std::ceil(radius);

  glm::vec3 up = std::abs(lightForward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 rotation = glm::lookAtLH(glm::vec3(0.0f), lightForward, up);
  glm::vec3 middle = glm::vec3(rotation * glm::vec4(center, 1.0f));
  float texel = 2.0f * radius / kSize;
  middle.x = std::floor(middle.x / texel) * texel;
  middle.y = std::floor(middle.y / texel) * texel;
  glm::mat4 projection =
      glm::orthoLH_NO(middle.x - radius, middle.x + radius, middle.y - radius, middle.y + radius,
                      middle.z - radius - kCasterReach, middle.z + radius);
  return projection * rotation;
}

void GlShadowMap::BeginPass(uint64_t digest) {
  contents_ = digest;
  mask_.fill(0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kSize, kSize);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void GlShadowMap::MarkCaster(const Bounds& box, const glm::mat4& toClip) {
  // A long box seen slanted covers far fewer cells than its outline's square: cut it into
  // pieces no longer than a cell in the map, along each of its axes
  constexpr float kCellTexels = static_cast<float>(kSize) / kMaskSize;
  int pieces[3];
  for (int axis = 0; axis < 3; ++axis) {
    const float texels =
        glm::length(glm::vec2(toClip[axis])) * box.extents[axis] * static_cast<float>(kSize);
    pieces[axis] = std::clamp(static_cast<int>(std::ceil(texels / kCellTexels)), 1, kMaskSize);
  }
  const glm::vec3 step = 2.0f * box.extents / glm::vec3(pieces[0], pieces[1], pieces[2]);
  for (int i = 0; i < pieces[0]; ++i) {
    for (int j = 0; j < pieces[1]; ++j) {
      for (int k = 0; k < pieces[2]; ++k) {
        const glm::vec3 center = box.min() + step * (glm::vec3(i, j, k) + 0.5f);
        MarkClipBox(Bounds{center, step * 0.5f}.Transformed(toClip));
      }
    }
  }
}

void GlShadowMap::MarkClipBox(const Bounds& clipBox) {
  // Clip space -1..1 to map texels, widened by what the filter reaches, then to mask cells
  constexpr float kCellTexels = static_cast<float>(kSize) / kMaskSize;
  auto cell = [](float clip, float widen) {
    const float texel = (clip * 0.5f + 0.5f) * kSize + widen;
    return std::clamp(static_cast<int>(std::floor(texel / kCellTexels)), 0, kMaskSize - 1);
  };
  const glm::vec3 low = clipBox.min();
  const glm::vec3 high = clipBox.max();
  if (high.x < -1.0f || low.x > 1.0f || high.y < -1.0f || low.y > 1.0f) return;
  const int x0 = cell(low.x, -kFilterReach), x1 = cell(high.x, kFilterReach);
  const int y0 = cell(low.y, -kFilterReach), y1 = cell(high.y, kFilterReach);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) mask_[static_cast<size_t>(y) * kMaskSize + x] = 255;
  }
}

void GlShadowMap::EndPass(GlState& state) {
  state.BindTexture(kMaskUnit, maskTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kMaskSize, kMaskSize, GL_RED, GL_UNSIGNED_BYTE,
                  mask_.data());
}

}  // namespace engine
