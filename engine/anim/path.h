// A route through waypoints, walked at an even speed: the shape that path tweens follow.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace engine {

// Linear runs straight from point to point; CatmullRom curves smoothly through every point
enum class PathType { Linear = 0, CatmullRom = 1 };
// Full3D moves on every axis; TopDown2D keeps the height of the start and moves on x and z
enum class PathMode { Full3D = 0, TopDown2D = 1 };

struct PathOptions {
  PathType type = PathType::Linear;
  PathMode mode = PathMode::Full3D;
  // Straight pieces each curved segment is measured and walked in; at least 1
  int resolution = 10;
};

class Path {
 public:
  Path(glm::vec3 start, const std::vector<glm::vec3>& waypoints, PathOptions options = {});

  // progress 0 is the start and 1 the last waypoint; in between, the point that share of the
  // length along the route. Outside [0, 1] it stays at the nearer end.
  glm::vec3 At(float progress) const;
  float length() const { return lengths_.back(); }
  // The share of the length at which the route passes waypoint `index`
  float ProgressAt(size_t index) const;

 private:
  // The route as a polyline; every waypoint is one of its points
  std::vector<glm::vec3> points_;
  // Length from the start to each point of points_
  std::vector<float> lengths_;
  // Index in points_ of each waypoint
  std::vector<size_t> waypointIndices_;
};

}  // namespace engine
