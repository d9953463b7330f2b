// The directional light's depth map: fitted each frame around what the camera sees up to a
// shadow distance, snapped to whole texels so that shadow edges do not crawl as the camera moves.
// It remembers a digest of what it was drawn from, so that a frame whose casters and light did
// not move need not draw it again. Beside it, a coarse mask marks the cells of the map near a
// caster: elsewhere the map holds only its cleared depth, all light, and receivers need not
// filter it.
#pragma once

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/base/bounds.h"

namespace engine {

class Camera;
class GlState;

class GlShadowMap {
 public:
  static constexpr int kSize = 2048;
  // How far in front of the camera shadows are drawn, in world units
  static constexpr float kDistance = 40.0f;
  // Cells of the caster mask across the map
  static constexpr int kMaskSize = 64;
  // Texture units the mesh program reads the map and the mask from
  static constexpr int kMapUnit = 1;
  static constexpr int kMaskUnit = 2;

  GlShadowMap() = default;
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  // False, with the error logged, when the depth target cannot be made
  bool Create();
  // World to the light's clip space for this frame's camera and light direction
  static glm::mat4 Fit(const Camera& camera, glm::vec3 lightForward);
  // Whether the map was last drawn from casters with this digest
  bool HoldsContents(uint64_t digest) const { return digest != 0 && digest == contents_; }
  // Binds the depth target and clears it, for casters with this digest, and empties the mask
  void BeginPass(uint64_t digest);
  // Marks the mask cells that a caster may darken: its mesh's box and model to light clip space
  void MarkCaster(const Bounds& box, const glm::mat4& toClip);
  // Sends the marked mask to its texture, leaving that bound to kMaskUnit
  void EndPass(GlState& state);
  unsigned texture() const { return texture_; }
  unsigned maskTexture() const { return maskTexture_; }

 private:
  unsigned framebuffer_ = 0;
  void MarkClipBox(const Bounds& clipBox);

  unsigned texture_ = 0;
  unsigned maskTexture_ = 0;
  uint64_t contents_ = 0;
  std::array<uint8_t, kMaskSize * kMaskSize> mask_{};
};

}  // namespace engine
