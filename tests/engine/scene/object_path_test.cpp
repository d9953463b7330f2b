#include "engine/scene/object_path.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/game_object.h"
#include "engine/world.h"

namespace {

// Canvas / PanelLose / Retry, a second Retry under BarRoom, and an inactive PanelLose copy
class ObjectPathTest : public ::testing::Test {
 protected:
  ObjectPathTest() {
    engine::GameObject& canvas = world.CreateGameObject("Canvas");
    inactivePanel = &world.CreateGameObject("PanelLose", &canvas.transform());
    inactiveRetry = &world.CreateGameObject("Retry", &inactivePanel->transform());
    inactivePanel->SetActive(false);
    engine::GameObject& panel = world.CreateGameObject("PanelLose", &canvas.transform());
    retry = &world.CreateGameObject("Retry", &panel.transform());
    engine::GameObject& bar = world.CreateGameObject("BarRoom", &canvas.transform());
    barRetry = &world.CreateGameObject("Retry", &bar.transform());
  }

  engine::World world;
  engine::GameObject* inactivePanel = nullptr;
  engine::GameObject* inactiveRetry = nullptr;
  engine::GameObject* retry = nullptr;
  engine::GameObject* barRetry = nullptr;
};

TEST_F(ObjectPathTest, APathNamesAChainOfParentsFromAnyAncestor) {
  struct Case {
    const char* path;
    engine::GameObject* expected;
  };
  const Case cases[] = {
      {"PanelLose/Retry", retry},
      {"Canvas/PanelLose/Retry", retry},
      {"BarRoom/Retry", barRetry},
      {"Canvas/BarRoom/Retry", barRetry},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::FindObjectByPath(world, c.path), c.expected) << c.path;
  }
}

TEST_F(ObjectPathTest, ChainsThatDoNotMatchFindNothing) {
  for (const char* path : {"Canvas/Retry", "PanelLose/Retr", "Panel/Retry", "Retry/PanelLose",
                           "Other/Canvas/PanelLose/Retry", "", "PanelLose//Retry", "/Retry"}) {
    EXPECT_EQ(engine::FindObjectByPath(world, path), nullptr) << "'" << path << "'";
  }
}

TEST_F(ObjectPathTest, AnActiveMatchWinsAndAnInactiveOneIsFoundWithoutIt) {
  EXPECT_EQ(engine::FindObjectByPath(world, "PanelLose/Retry"), retry)
      << "the active one, though the inactive one was made first";
  world.DestroyImmediate(retry);
  EXPECT_EQ(engine::FindObjectByPath(world, "PanelLose/Retry"), inactiveRetry);
}

}  // namespace
