/*
 * Takes clipping planes from a matrix and tests boxes against them.
 */
#include "engine/render/frustum.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

Frustum::Frustum(const glm::mat4& m) {
  // GLM indexes columns first, so this gathers the matrix's first row.
  const glm::vec4 x(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 y(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 z(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
  // Clip space keeps x at or above -w, which is w + x >= 0; the other planes follow alike.
  planes_[0] = w + x;
  planes_[1] = w - x;
  planes_[2] = w + y;
  planes_[3] = w - y;
  planes_[4] = w + z;
  planes_[5] = w - z;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const glm::vec4& plane : planes_) {
    const glm::vec3 normal(plane);
    // The box corner furthest along the plane's normal
    const float reach = glm::dot(glm::abs(normal), box.extents);
    // With normal (1, 0, 0), w 0, centre x -3 and extent 2, the sum is -1: even the nearest corner
    // is outside.
    if (glm::dot(normal, box.center) + plane.w + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
