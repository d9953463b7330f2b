#include <gtest/gtest.h>

#include "engine/log.h"
#include "game/collision_tags.h"
#include "game/game_controller.h"
#include "game/game_manager.h"
#include "game_world.h"

namespace {

class ShippedContentTest : public GameWorldTest {};

// Every shipped level must come up and run without a single warning or error
TEST_F(ShippedContentTest, EveryLevelRunsCleanly) {
  engine::LogCapture log;
  MakeWorld();
  ASSERT_TRUE(world_->scenes().LoadScene(SceneIndex::Main));
  Step();
  const int levels = static_cast<int>(GameManager::Instance()->LevelData->Levels.size());
  ASSERT_GE(levels, 3);
  for (int level = 1; level <= levels; ++level) {
    GameManager::Instance()->PlayerProfile->ResourceProfile.Level = level;
    GameController::Instance()->LoadLevel();
    ASSERT_TRUE(GameController::Instance()->CurrentLevel) << "level " << level;
    Step(60);
  }
  for (const auto& entry : log.Entries()) {
    EXPECT_EQ(entry.level, engine::LogLevel::Info) << entry.message;
  }
}

}  // namespace
