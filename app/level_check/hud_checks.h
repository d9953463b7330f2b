// The level check of what the HUD hides: a crewmate, weapon, plate or guard that the HUD's top
// strip covers on the screen the play camera shows as play starts.
#pragma once

namespace engine {
class World;
}

namespace app {

struct LevelPlaces;
class LevelReport;

void CheckHudCover(engine::World& world, const LevelPlaces& places, LevelReport& report);

}  // namespace app
