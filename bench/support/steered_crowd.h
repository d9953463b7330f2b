// Starts a generated level in play with every crewmate following and the joystick held, as the
// crowd benchmarks measure it.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "actors/game_manager.h"
#include "actors/level_controller.h"
#include "engine/base/message_broker.h"
#include "engine/scene/template.h"
#include "engine/ui/virtual_joystick.h"
#include "engine/world.h"
#include "game/game_controller.h"
#include "vocabulary/collision_tags.h"

// Returns the joystick still pressed at {0, 0}; releasing it is left to the caller. The steps
// build on each other: the scene is loaded before GameManager's level list is replaced, and a
// current level must exist before its crewmates are set to follow.
inline engine::VirtualJoystick& PlaySteeredCrowd(engine::World& world, nlohmann::json level,
                                                 const std::string& name) {
  auto levelTemplate = std::make_unique<engine::Template>("(bench)", std::move(level), false);
  levelTemplate->SetName(name);
  // Taken before the move below empties the unique_ptr; the level list gets this raw pointer,
  // while the template itself is handed to the world's resources.
  engine::Template* played = levelTemplate.get();
  world.resources().Add(std::move(levelTemplate));
  world.scenes().LoadScene(SceneIndex::Main);
  GameManager::Instance()->LevelData->Levels = {played};
  world.Step(1.0f / 60.0f);
  world.messages().Publish(StateScene::GamePlay);
  auto& current = *GameController::Instance()->CurrentLevel;
  for (auto& crewmate : current.Crewmates) crewmate->SetFollowCrowd(*current.CrowdController);
  engine::VirtualJoystick* joystick = engine::VirtualJoystick::GetJoystick(world, "Movement");
  joystick->PointerDown({0, 0});
  return *joystick;
}
