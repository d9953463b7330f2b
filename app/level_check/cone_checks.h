// The level checks of the guards' view cones: a cone over the crowd's start is an error; a
// crewmate in or near a cone, or a plate the crew can reach only through one, a warning.
#pragma once

#include <vector>

namespace engine {
class Collider;
class PhysicsWorld;
}  // namespace engine

namespace app {

struct LevelParts;
struct LevelPlaces;
struct Place;
class LevelReport;

// `walls` are what the crew walks round; `reachablePlates` the plates it reaches with the
// cones left out of account
void CheckViewCones(const LevelParts& parts, const LevelPlaces& places,
                    const std::vector<const engine::Collider*>& walls,
                    const std::vector<Place>& reachablePlates, engine::PhysicsWorld& physics,
                    LevelReport& report);

}  // namespace app
