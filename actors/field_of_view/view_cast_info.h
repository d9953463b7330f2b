// What one ray of a view cone found: the obstacle it hit, or its end at full reach.
#pragma once

#include <glm/vec3.hpp>

struct ViewCastInfo {
  // The ray hit an obstacle
  bool hit = false;
  // World space: the hit point, or the ray's end at full radius
  glm::vec3 point{0.0f};
  // The hit distance, or the radius
  float distance = 0.0f;
  // Degrees: the ray's world yaw
  float angle = 0.0f;
};
