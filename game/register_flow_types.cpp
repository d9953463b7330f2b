/*
 * Registers three component types of the level flow under the names content uses for them.
 * RegisterGameTypes registers the same three names, so a rename has to be made in both places.
 */
#include "game/register_flow_types.h"

#include "engine/scene/type_registry.h"
#include "game/camera_follow.h"
#include "game/game_controller.h"
#include "game/sound_manager.h"

void RegisterFlowTypes(engine::TypeRegistry& types) {
  types.Register<GameController>("GameController");
  types.Register<SoundManager>("SoundManager");
  types.Register<CameraFollow>("CameraFollow");
}
