// The level checker behind --check-level: builds a level asleep, as --level-file checks it, and
// reports every problem a designer should fix before it is played, each naming the file and the
// object, without playing it. Errors: what the content loader reports, a spaceship, crewmate,
// weapon or plate the crew cannot reach from the crowd's start or one standing inside a
// collider, a mechanism wired to nothing, a guard's view cone over the crowd's start, and a
// thing the player needs under the HUD's top strip as play starts. Warnings: a crewmate in or
// near a view cone, a plate the crew reaches only through one, a crewmate the level does not
// count. docs/content.md lists them.
#pragma once

#include "app/level_check/level_report.h"

namespace engine {
class Template;
class World;
}  // namespace engine

namespace app {

// Leaves nothing of the level or of the game scene it looks at in the world
LevelReport CheckLevel(engine::World& world, const engine::Template& level);

}  // namespace app
