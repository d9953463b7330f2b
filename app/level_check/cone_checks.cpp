/*
 * Reports where guards' view cones spoil a level. A start inside a cone is an error; a crewmate in
 * or near one, or a plate that cannot be reached without crossing one, is a warning. The plate
 * test treats the ground the cones see as obstacles next to the walls, builds a walk map from both
 * and asks it for a way from the start.
 */
#include "app/level_check/cone_checks.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <string>

#include "actors/imposter_handler.h"
#include "app/level_check/level_places.h"
#include "app/level_check/level_report.h"
#include "app/level_check/view_cones.h"
#include "app/level_check/walk_map.h"
#include "engine/scene/game_object.h"

namespace app {
namespace {

// A crewmate this close to a cone is one step of the guard's or the crowd's from being seen
constexpr float kNearCone = 1.0f;
// Sixteen samples lie 22.5 degrees apart, which on a circle of radius 1 leaves about 0.39 units
// between neighbours.
constexpr int kNearSamples = 16;
// The seen ground as an obstacle: above a step, below a crewmate's head
constexpr float kSeenGroundHeight = 1.0f;

// Tests points on the circle around `point`, not `point` itself, so the caller asks Sees first.
// Sample 4 of 16, for example, is a quarter turn and lies at an offset of (1, 0, 0).
bool SeesNear(const ViewCone& cone, glm::vec3 point, engine::PhysicsWorld& physics) {
  for (int i = 0; i < kNearSamples; ++i) {
    const float angle = 2.0f * glm::pi<float>() * static_cast<float>(i) / kNearSamples;
    const glm::vec3 near = point + kNearCone * glm::vec3(std::sin(angle), 0.0f, std::cos(angle));
    if (Sees(cone, near, physics)) return true;
  }
  return false;
}

std::string GuardOf(const ViewCone& cone) {
  return cone.guard->gameObject().Path();
}

}  // namespace

void CheckViewCones(const LevelParts& parts, const LevelPlaces& places,
                    const std::vector<const engine::Collider*>& walls,
                    const std::vector<Place>& reachablePlates, engine::PhysicsWorld& physics,
                    LevelReport& report) {
  const std::vector<ViewCone> cones = FindViewCones(parts);
  bool startSeen = false;
  for (const ViewCone& cone : cones) {
    // Each cone that sees the start gets its own error, and one is enough to skip the plate test
    // below.
    if (!Sees(cone, places.start, physics)) continue;
    startSeen = true;
    report.Error(*cone.guard, cone.guard->IsRotation
                                  ? "its view cone covers the crowd's start as it sweeps"
                                  : "its view cone covers the crowd's start");
  }
  for (const Place& crewmate : places.crewmates) {
    for (const ViewCone& cone : cones) {
      // Being inside a cone rules out the milder warning for the same guard, but another guard's
      // cone can still add its own.
      if (Sees(cone, crewmate.at, physics)) {
        report.Warning(*crewmate.about, "stands in the view cone of " + GuardOf(cone) +
                                            ", who goes for it as the level starts");
      } else if (SeesNear(cone, crewmate.at, physics)) {
        report.Warning(*crewmate.about,
                       "stands within 1 unit of the view cone of " + GuardOf(cone));
      }
    }
  }
  // Where the start is seen already every plate would count as behind a cone
  if (cones.empty() || startSeen || reachablePlates.empty()) return;
  engine::NavGeometry geometry = ObstacleGeometry(walls);
  for (const ViewCone& cone : cones) {
    AddSeenGround(cone, places.floor + kSeenGroundHeight, physics, geometry);
  }
  std::string error;
  // The geometry is moved into the map, so every cone's ground has to be added before this.
  const std::unique_ptr<WalkMap> unseen =
      WalkMap::Build(std::move(geometry), places.floor, places.Points(), places.crewRadius, error);
  for (const Place& plate : reachablePlates) {
    // The plates passed in are taken as reachable past the walls alone, so a failure here is put
    // down to the cones. If no map could be built, each plate gets the warning.
    if (!unseen || !unseen->Reaches(places.start, plate.at)) {
      report.Warning(*plate.about, "can be reached only through a guard's view cone");
    }
  }
}

}  // namespace app
