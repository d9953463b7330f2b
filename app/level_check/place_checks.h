// The level checks of where things stand: the crowd's start, the spaceship and everything the
// crew must reach, on a walk map that takes doors, laser gates and traps as passable and walls
// and other static colliders as not; then the guards' view cones and the HUD's top strip.
#pragma once

namespace engine {
class World;
}

namespace app {

struct LevelParts;
class LevelReport;

// For a level whose LevelController names its crowd
void CheckPlaces(engine::World& world, const LevelParts& parts, LevelReport& report);

}  // namespace app
