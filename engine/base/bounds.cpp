#include "engine/base/bounds.h"

#include <glm/common.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
  // The new half-sizes are the extents projected through the absolute rotation-scale part
  glm::mat3 linear(matrix);
  glm::mat3 absolute(glm::abs(linear[0]), glm::abs(linear[1]), glm::abs(linear[2]));
  return {glm::vec3(matrix * glm::vec4(center, 1.0f)), absolute * extents};
}

}  // namespace engine
