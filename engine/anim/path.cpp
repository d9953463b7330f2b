/*
 * Flattens a route into a polyline with a running length at each point, which makes progress a
 * share of distance rather than of waypoints. The constructor does all the building; At and
 * ProgressAt only look up the stored lengths.
 */
#include "engine/anim/path.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace engine {
namespace {

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend between them.
glm::vec3 CatmullRom(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

}  // namespace

Path::Path(glm::vec3 start, const std::vector<glm::vec3>& waypoints, PathOptions options) {
  std::vector<glm::vec3> route{start};
  for (glm::vec3 point : waypoints) {
    if (options.mode == PathMode::TopDown2D) point.y = start.y;
    route.push_back(point);
  }
  const int resolution = std::max(options.resolution, 1);
  points_.push_back(route.front());
  for (size_t i = 1; i < route.size(); ++i) {
    if (options.type == PathType::CatmullRom) {
      // The ends repeat themselves as their outer control points
      const glm::vec3 before = route[i >= 2 ? i - 2 : 0];
      const glm::vec3 after = route[std::min(i + 1, route.size() - 1)];
      // Adds the inner points only, nine for a resolution of 10; the waypoint itself is added
      // below, exact and just once.
      for (int step = 1; step < resolution; ++step) {
        const float t = static_cast<float>(step) / static_cast<float>(resolution);
        points_.push_back(CatmullRom(before, route[i - 1], route[i], after, t));
      }
    }
    points_.push_back(route[i]);
    waypointIndices_.push_back(points_.size() - 1);
  }
  lengths_.push_back(0.0f);
  for (size_t i = 1; i < points_.size(); ++i) {
    lengths_.push_back(lengths_.back() + glm::distance(points_[i - 1], points_[i]));
  }
}

glm::vec3 Path::At(float progress) const {
  // A route without waypoints has no length and stays at its start.
  if (progress >= 1.0f || length() <= 0.0f) return points_.back();
  if (progress <= 0.0f) return points_.front();
  const float wanted = progress * length();
  // Finds the first point beyond the wanted distance. With lengths 0, 2 and 6, progress 0.5 wants
  // 3, so `next` is 2 and t is 0.25.
  const size_t next = static_cast<size_t>(
      std::upper_bound(lengths_.begin(), lengths_.end(), wanted) - lengths_.begin());
  if (next >= points_.size()) return points_.back();
  const float piece = lengths_[next] - lengths_[next - 1];
  const float t = piece > 0.0f ? (wanted - lengths_[next - 1]) / piece : 1.0f;
  return points_[next - 1] + (points_[next] - points_[next - 1]) * t;
}

float Path::ProgressAt(size_t index) const {
  // Index 0 is the first waypoint, not the start; an index past the last one counts as the end.
  if (index >= waypointIndices_.size() || length() <= 0.0f) return 1.0f;
  return lengths_[waypointIndices_[index]] / length();
}

}  // namespace engine
