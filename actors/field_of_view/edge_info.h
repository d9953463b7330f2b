// Where a view cone's bisection left an obstacle edge: the last points found on either side.
#pragma once

#include <glm/vec3.hpp>

struct EdgeInfo {
  // World space; a side never found stays (0, 0, 0)
  glm::vec3 pointA{0.0f};
  glm::vec3 pointB{0.0f};
};
