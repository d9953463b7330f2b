#include "app/level_check/place_checks.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "actors/level_controller.h"
#include "app/level_check/cone_checks.h"
#include "app/level_check/hud_checks.h"
#include "app/level_check/level_parts.h"
#include "app/level_check/level_places.h"
#include "app/level_check/level_report.h"
#include "app/level_check/static_colliders.h"
#include "app/level_check/walk_map.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/world.h"

namespace app {
namespace {

// A thing's standing point is probed at waist height, which low walls and closed doors reach
constexpr float kProbeHeight = 0.5f;
constexpr float kProbeRadius = 0.1f;

// The level's collider that the point stands in, null when it stands in none
const engine::Collider* StandsIn(glm::vec3 point, engine::PhysicsWorld& physics,
                                 const PhysicsCopies& copies) {
  const glm::vec3 probe = point + glm::vec3(0.0f, kProbeHeight, 0.0f);
  for (const engine::Collider* found : physics.OverlapSphere(probe, kProbeRadius)) {
    if (const engine::Collider* original = copies.OriginalOf(found)) return original;
  }
  return nullptr;
}

std::string Inside(const engine::Collider& collider) {
  return "stands inside the collider of " + collider.gameObject().Path();
}

// Reports each place that stands inside a collider, when that matters for it, or that the crew
// cannot walk to, and gives back those it reaches
class Reach {
 public:
  Reach(engine::PhysicsWorld& physics, const PhysicsCopies& copies, const WalkMap* walk,
        glm::vec3 start, LevelReport& report)
      : physics_(physics), copies_(copies), walk_(walk), start_(start), report_(report) {}

  std::vector<Place> Check(const std::vector<Place>& places, bool probeInside) {
    std::vector<Place> reached;
    for (const Place& place : places) {
      if (probeInside) {
        if (const engine::Collider* wall = StandsIn(place.at, physics_, copies_)) {
          report_.Error(*place.about, Inside(*wall));
          continue;
        }
      }
      // Without a walk map or a start on it, only that has been reported, once
      if (!walk_) continue;
      if (walk_->Reaches(start_, place.at)) {
        reached.push_back(place);
      } else {
        report_.Error(*place.about, "cannot be reached from the crowd's start");
      }
    }
    return reached;
  }

 private:
  engine::PhysicsWorld& physics_;
  const PhysicsCopies& copies_;
  const WalkMap* walk_;
  glm::vec3 start_;
  LevelReport& report_;
};

}  // namespace

void CheckPlaces(engine::World& world, const LevelParts& parts, LevelReport& report) {
  const LevelPlaces places = FindLevelPlaces(parts);
  const StaticColliders colliders = FindStaticColliders(parts);
  const PhysicsCopies copies(world, colliders.all);
  engine::PhysicsWorld& physics = world.physics();

  std::string error;
  const std::unique_ptr<WalkMap> walk = WalkMap::Build(
      ObstacleGeometry(colliders.walls), places.floor, places.Points(), places.crewRadius, error);
  if (!walk) {
    report.Error(*parts.controller, "the ground the crew walks on cannot be built: " + error);
  }
  const WalkMap* startWalk = walk.get();
  if (const engine::Collider* wall = StandsIn(places.start, physics, copies)) {
    report.Error(*places.crowd, "the crowd's start " + Inside(*wall));
    startWalk = nullptr;
  } else if (walk && !walk->Stands(places.start)) {
    report.Error(*places.crowd, fmt::format("the crowd's start has no room for a crewmate {} wide",
                                            2.0f * places.crewRadius));
    startWalk = nullptr;
  }

  Reach reach(physics, copies, startWalk, places.start, report);
  // The ship's entrance is a trigger volume in the open, with nothing to stand inside
  reach.Check(places.ships, false);
  reach.Check(places.crewmates, true);
  reach.Check(places.pickups, true);
  const std::vector<Place> reachablePlates = reach.Check(places.plates, true);

  CheckViewCones(parts, places, colliders.walls, reachablePlates, physics, report);
  CheckHudCover(world, places, report);
}

}  // namespace app
