// A headless world with the shipped content and the game's types, for game tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actors/game_manager.h"
#include "actors/level_controller.h"
#include "composition/register_game.h"
#include "core/events/event_manager.h"
#include "engine/world.h"
#include "game/game_controller.h"
#include "vocabulary/collision_tags.h"
#include "vocabulary/level_data.h"

class GameWorldTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  GameWorldTest() {
    // The bus is process-wide; each test starts with none of the last one's listeners
    Orvane::Core::Runtime::EventManager::EventManager::Instance().Clear();
  }

  // An empty data folder keeps the preferences in memory
  engine::World& MakeWorld(std::filesystem::path dataDir = {}) {
    world_ =
        std::make_unique<engine::World>(engine::WorldSettings{CREW_ESCAPE_CONTENT_DIR, dataDir});
    RegisterGame(*world_);
    return *world_;
  }

  // Loads the game scene playing the level template `name` of tests/content/game in place of
  // every level, and runs its first frame
  void PlayTestLevel(const std::string& name) {
    if (!world_) MakeWorld();
    world_->resources().AddContentDir(CREW_ESCAPE_TEST_CONTENT_DIR "/game");
    ASSERT_TRUE(world_->scenes().LoadScene(SceneIndex::Main));
    GameManager::Instance()->LevelData->Levels = {world_->resources().Load<engine::Template>(name)};
    Step();
    ASSERT_TRUE(GameController::Instance()->CurrentLevel) << name;
  }

  LevelController& Level() { return *GameController::Instance()->CurrentLevel; }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_->Step(kStep);
  }

  std::unique_ptr<engine::World> world_;
};
