// The six planes of a view volume, taken from a world-to-clip matrix (GL clip space), for
// leaving out what a camera or a light cannot see.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/base/bounds.h"

namespace engine {

class Frustum {
 public:
  explicit Frustum(const glm::mat4& worldToClip);
  // False only when the box lies wholly outside one of the planes; a box near a corner may
  // pass though it is outside, which costs a draw and never a missing object
  bool Intersects(const Bounds& box) const;

 private:
  // Inside where dot(xyz, point) + w >= 0
  glm::vec4 planes_[6];
};

}  // namespace engine
