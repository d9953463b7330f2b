// The directional light's depth map: fitted each frame around what the camera sees up to a
// shadow distance, snapped to whole texels so that shadow edges do not crawl as the camera moves.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Camera;

class GlShadowMap {
 public:
  static constexpr int kSize = 2048;
  // How far in front of the camera shadows are drawn, in world units
  static constexpr float kDistance = 40.0f;

  GlShadowMap() = default;
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  // False, with the error logged, when the depth target cannot be made
  bool Create();
  // World to the light's clip space for this frame's camera and light direction
  static glm::mat4 Fit(const Camera& camera, glm::vec3 lightForward);
  // Binds the depth target and clears it
  void BeginPass() const;
  unsigned texture() const { return texture_; }

 private:
  unsigned framebuffer_ = 0;
  unsigned texture_ = 0;
};

}  // namespace engine
