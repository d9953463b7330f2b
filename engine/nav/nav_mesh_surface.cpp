/*
 * Collects the static colliders below an object and one flat rectangle of ground, and hands their
 * triangles to NavMesh::Build. The mesh is made on demand: navMesh() builds on first use and then
 * returns the stored result, even a null one, until Build() is called again. Check() runs as the
 * fields are read, so that a build works from corrected values.
 */
#include "engine/nav/nav_mesh_surface.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/base/log.h"
#include "engine/nav/collider_geometry.h"
#include "engine/physics/collider.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

// The geometry of the static colliders below `root`, and the ground under them; false, with
// `error` saying why, when there is no ground to put under them
bool Gather(const GameObject& root, glm::vec2 groundSize, NavGeometry& geometry,
            std::string& error) {
  for (const Collider* collider : root.GetComponentsInChildren<Collider>()) {
    if (IsStaticObstacle(*collider)) AddObstacle(*collider, geometry);
  }
  const glm::vec3 origin = root.transform().position();
  // Both sizes must be positive: [20, 0] falls through and is fitted on both axes.
  if (groundSize.x > 0.0f && groundSize.y > 0.0f) {
    const glm::vec2 center{origin.x, origin.z};
    AddGround(center - groundSize * 0.5f, center + groundSize * 0.5f, origin.y, geometry);
    return true;
  }
  // Tested before any ground is added, so vertices here can only come from obstacles.
  if (geometry.vertices.empty()) {
    error = "there are no static colliders to fit the ground to, and no groundSize";
    return false;
  }
  glm::vec2 min{std::numeric_limits<float>::max()};
  glm::vec2 max{std::numeric_limits<float>::lowest()};
  for (const glm::vec3& vertex : geometry.vertices) {
    min = glm::min(min, glm::vec2(vertex.x, vertex.z));
    max = glm::max(max, glm::vec2(vertex.x, vertex.z));
  }
  // A footprint from -3 to 5 in x gives ground from -4 to 6.
  AddGround(min - NavMeshSurface::kGroundMargin, max + NavMeshSurface::kGroundMargin, origin.y,
            geometry);
  return true;
}

}  // namespace

void NavMeshSurface::Check(const FieldReader& reader) {
  const NavMeshSettings defaults;
  for (const NavSettingRange& range : kNavSettingRanges) {
    float& value = settings.*range.field;
    if (value < range.low || value > range.high) {
      reader.Fail(reader.Path(range.name),
                  fmt::format("expected {} to {}, got {}", range.low, range.high, value));
      // A cellSize of 0.01 is below 0.05, so it goes back to 0.2.
      value = defaults.*range.field;
    }
  }
  if (groundSize.x < 0.0f || groundSize.y < 0.0f || groundSize.x > kMaxGroundSize ||
      groundSize.y > kMaxGroundSize) {
    reader.Fail(reader.Path("groundSize"), fmt::format("expected each of 0 to {}, got [{}, {}]",
                                                       kMaxGroundSize, groundSize.x, groundSize.y));
    // One bad axis resets both, which leaves the ground to be fitted to the colliders.
    groundSize = glm::vec2(0.0f);
  }
}

const NavMesh* NavMeshSurface::navMesh() {
  if (!built_) Build();
  return mesh_.get();
}

void NavMeshSurface::Build() {
  // Set before the outcome is known, so that navMesh() neither retries a failed build nor logs it
  // again.
  built_ = true;
  // Pointers that navMesh() returned earlier dangle from here on.
  mesh_.reset();
  NavGeometry geometry;
  std::string error;
  if (Gather(gameObject(), groundSize, geometry, error)) {
    mesh_ = NavMesh::Build(geometry, settings, error);
  }
  if (!mesh_) {
    Log::Error(fmt::format("The nav mesh of {} cannot be built: {}; its agents stay still",
                           gameObject().Path(), error));
  }
}

}  // namespace engine
