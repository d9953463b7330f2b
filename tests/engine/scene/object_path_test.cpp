/*
 * Checks how a slash-separated path of object names is turned into an object, both over a whole
 * world and below a given root. The trees hold several objects with equal names, so each expected
 * pointer shows which candidate the search prefers. A path may start at any ancestor, but from
 * there it must name each parent in turn. An active match beats an inactive one, and below a root
 * the nearest match wins among equals.
 */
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
    // Switches off the whole branch, so inactiveRetry is inactive through its parent although it
    // was never disabled itself.
    inactivePanel->SetActive(false);
    // Made after its inactive twin of the same name, so a search that took the first match in
    // creation order would return the wrong Retry.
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
  // The two short paths start in the middle of the tree. All four end in Retry, so only the parent
  // names decide between retry and barRetry.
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
  // Covers a skipped parent, names cut short at the end and at the start, reversed order, an
  // ancestor that does not exist, and empty path parts. Names must match whole and empty parts are
  // not ignored.
  for (const char* path : {"Canvas/Retry", "PanelLose/Retr", "Panel/Retry", "Retry/PanelLose",
                           "Other/Canvas/PanelLose/Retry", "", "PanelLose//Retry", "/Retry"}) {
    EXPECT_EQ(engine::FindObjectByPath(world, path), nullptr) << "'" << path << "'";
  }
}

TEST_F(ObjectPathTest, AnActiveMatchWinsAndAnInactiveOneIsFoundWithoutIt) {
  EXPECT_EQ(engine::FindObjectByPath(world, "PanelLose/Retry"), retry)
      << "the active one, though the inactive one was made first";
  // Removes the active candidate. Only now may the same path fall back to the Retry below the
  // inactive panel.
  world.DestroyImmediate(retry);
  EXPECT_EQ(engine::FindObjectByPath(world, "PanelLose/Retry"), inactiveRetry);
}

// A level holding a pickup called Bazooka, and a crewmate placed before it whose hand holds one
TEST(ObjectPathBelowTest, BelowARootTheNearestActiveMatchWins) {
  engine::World world;
  engine::GameObject& level = world.CreateGameObject("Level");
  engine::GameObject& crewmate = world.CreateGameObject("Crewmate1", &level.transform());
  engine::GameObject& model = world.CreateGameObject("Model", &crewmate.transform());
  engine::GameObject& held = world.CreateGameObject("Bazooka", &model.transform());
  // Made after the held one but only one step below the level, while the held one is three steps
  // down. This separates nearest from first made.
  engine::GameObject& pickup = world.CreateGameObject("Bazooka", &level.transform());
  world.CreateGameObject("Spaceship");  // outside the level
  struct Case {
    const char* path;
    engine::GameObject* expected;
  };
  // The root itself can be named, alone or as the start of a path. Spaceship exists in the world
  // but not below the level, and Crewmate1/Bazooka skips Model, so both find nothing.
  const Case cases[] = {
      {"Bazooka", &pickup},
      {"Level/Bazooka", &pickup},
      {"Crewmate1/Model/Bazooka", &held},
      {"Model/Bazooka", &held},
      {"Level", &level},
      {"Spaceship", nullptr},
      {"Crewmate1/Bazooka", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::FindObjectByPath(level.transform(), c.path), c.expected) << c.path;
  }
  // Being active counts before being near: with the pickup off, the deeper held one wins.
  pickup.SetActive(false);
  EXPECT_EQ(engine::FindObjectByPath(level.transform(), "Bazooka"), &held) << "an active one";
  // With both inactive, distance decides again and the pickup comes back.
  held.SetActive(false);
  EXPECT_EQ(engine::FindObjectByPath(level.transform(), "Bazooka"), &pickup)
      << "without one, the nearest";
}

}  // namespace
