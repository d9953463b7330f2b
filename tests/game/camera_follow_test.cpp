// Tests for the camera: the level overview under the main panel, then following the crowd.
#include "game/camera_follow.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "game_world.h"
#include "mechanisms/finish_trigger.h"
#include "ui/ui_manager.h"

namespace {

// Measures the camera in screen pixels, so the world gets a renderer of known size, 540x960,
// before the scene loads.
class CameraFollowTest : public GameWorldTest {
 protected:
  void SetUp() override {
    MakeWorld().SetRenderer(&screen_);
    ASSERT_TRUE(world_->scenes().LoadScene(SceneIndex::Main));
    Step();
    camera_ = engine::Camera::Main(*world_);
    // A fatal failure in SetUp keeps the test body from running, which is why the tests use
    // camera_ without a null check.
    ASSERT_NE(camera_, nullptr);
  }

  // LoadLevel takes no argument, so the level number has to be in the profile before the call. The
  // 120 steps let the camera settle before anything is measured.
  void Play(int level) {
    GameManager::Instance()->PlayerProfile->ResourceProfile.Level = level;
    GameController::Instance()->LoadLevel();
    Step(120);
  }
  // The crowd, every crewmate and the spaceship of the level
  std::vector<std::pair<std::string, glm::vec3>> Landmarks() {
    std::vector<std::pair<std::string, glm::vec3>> marks = {
        {"crowd", Level().CrowdController->transform().position()}};
    for (const auto& crewmate : Level().Crewmates) {
      marks.emplace_back(crewmate->name(), crewmate->transform().position());
    }
    for (auto* ship : Level().gameObject().GetComponentsInChildren<FinishTrigger>()) {
      marks.emplace_back("ship", ship->transform().position());
    }
    return marks;
  }

  engine::NullRenderer screen_{{540, 960}};
  engine::Camera* camera_ = nullptr;
};

// Under the main panel every level shows where its crew stands and where the ship waits, clear of
// the title above and the play control below
TEST_F(CameraFollowTest, TheMainPanelShowsEveryLevelFromTheCrowdToTheShip) {
  // Levels count from 1, and the total comes from the level data, so an added level is covered
  // without a change here.
  const int levels = static_cast<int>(GameManager::Instance()->LevelData->Levels.size());
  for (int level = 1; level <= levels; ++level) {
    SCOPED_TRACE(level);
    Play(level);
    ASSERT_TRUE(UIManager::Instance()->MainPanel->IsVisible());
    for (const auto& [name, position] : Landmarks()) {
      const glm::vec3 screen = camera_->WorldToScreenPoint(position);
      // A positive z means in front of the camera. A point behind it could still project to x and
      // y values within the limits below.
      EXPECT_GT(screen.z, 0.0f) << name;
      // The limits leave 30 pixels free at both sides of the 540-pixel width. Screen y grows
      // downwards, so 250 is the upper limit and 700 the lower one.
      EXPECT_GT(screen.x, 30.0f) << name;
      EXPECT_LT(screen.x, 510.0f) << name;
      EXPECT_GT(screen.y, 250.0f) << name << " under the title";
      EXPECT_LT(screen.y, 700.0f) << name << " above the play control";
    }
  }
}

TEST_F(CameraFollowTest, PlayingGlidesDownToFollowTheCrowd) {
  Play(6);
  // Taken before the tap, because the tap sends the camera away from the overview.
  const float overview = glm::distance(camera_->transform().position(),
                                       Level().CrowdController->transform().position());
  UIManager::Instance()->MainPanel->TapToplay();
  Step(120);
  auto* follow = camera_->GetComponent<CameraFollow>();
  const glm::vec3 crowd = Level().CrowdController->transform().position();
  EXPECT_NEAR(glm::distance(camera_->transform().position(), crowd + follow->offset), 0.0f, 0.05f);
  EXPECT_LT(glm::length(follow->offset), overview) << "closer in than the overview";
  // The distance check above proves the position alone. Projecting the crowd to half of 540x960
  // proves that the camera also points at it.
  const glm::vec3 centre = camera_->WorldToScreenPoint(crowd);
  EXPECT_NEAR(centre.x, 270.0f, 1.0f);
  EXPECT_NEAR(centre.y, 480.0f, 1.0f) << "the crowd in the middle of the screen";
}

}  // namespace
