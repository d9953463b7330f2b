// An axis-aligned box around a mesh or a renderer, for sorting and fitting the shadow map.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};

  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  // The axis-aligned box around this one once moved by `matrix`
  Bounds Transformed(const glm::mat4& matrix) const;
};

}  // namespace engine
