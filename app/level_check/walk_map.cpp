/*
 * Gathers collider shapes into one geometry, lays a ground under them, builds a nav mesh from both
 * and answers walking questions with path searches on it. ObstacleGeometry adds no ground; Build
 * does that, once it knows how far the level spreads.
 */
#include "app/level_check/walk_map.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/nav/collider_geometry.h"
#include "engine/nav/nav_mesh_surface.h"

namespace app {

engine::NavGeometry ObstacleGeometry(const std::vector<const engine::Collider*>& colliders) {
  engine::NavGeometry geometry;
  for (const engine::Collider* collider : colliders) engine::AddObstacle(*collider, geometry);
  return geometry;
}

std::unique_ptr<WalkMap> WalkMap::Build(engine::NavGeometry geometry, float groundHeight,
                                        const std::vector<glm::vec3>& places, float agentRadius,
                                        std::string& error) {
  // The bounds start inside out, so the first point sets both. They stay that way only when there
  // are neither vertices nor places, which the test below relies on.
  glm::vec2 low{std::numeric_limits<float>::max()};
  glm::vec2 high{std::numeric_limits<float>::lowest()};
  const auto cover = [&](glm::vec3 point) {
    low = glm::min(low, glm::vec2(point.x, point.z));
    high = glm::max(high, glm::vec2(point.x, point.z));
  };
  for (const glm::vec3& vertex : geometry.vertices) cover(vertex);
  for (const glm::vec3& place : places) cover(place);
  if (low.x > high.x) {
    error = "the level has nothing to stand on";
    return nullptr;
  }
  // The agent radius is added because erosion takes that much off the ground's edge.
  const float margin = engine::NavMeshSurface::kGroundMargin + agentRadius;
  engine::AddGround(low - margin, high + margin, groundHeight, geometry);
  engine::NavMeshSettings settings;
  settings.agentRadius = agentRadius;
  std::unique_ptr<engine::NavMesh> mesh = engine::NavMesh::Build(geometry, settings, error);
  if (!mesh) return nullptr;
  return std::unique_ptr<WalkMap>(new WalkMap(std::move(mesh)));
}

bool WalkMap::Reaches(glm::vec3 from, glm::vec3 to) const {
  return mesh_->FindPath(from, to).status == engine::NavPathStatus::Complete;
}

bool WalkMap::Stands(glm::vec3 point) const {
  // A path from a point to itself has no distance to cover, so the result rests on whether the
  // mesh accepts the point as an end.
  return Reaches(point, point);
}

}  // namespace app
