// The unit directions of a view cone's sweep: worked out once at heading 0 for as long as the
// sweep keeps its shape, then turned to the cone's heading each frame by one rotation a ray
// instead of a sine and a cosine each.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

class SweepDirections {
 public:
  // Rays at the yaws `first` + `span` × i / `intervals` degrees, i = 0 … `intervals`, turned by
  // `heading` degrees; the directions stay valid until the next call
  const std::vector<glm::vec3>& Turned(float first, float span, int intervals, float heading);

 private:
  float first_ = 0.0f;
  float span_ = 0.0f;
  int intervals_ = -1;
  // (sin, cos) of each ray's yaw at heading 0
  std::vector<glm::vec2> unturned_;
  std::vector<glm::vec3> turned_;
};
