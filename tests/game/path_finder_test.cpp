/*
 * Runs the finder component in loaded test levels and checks where it ends up, what it sends and
 * what it logs. Each test loads a level through the fixture, which first hooks the world's event
 * log so that arrivals are collected by name, then advances the world with Step and compares
 * positions, arrival counts and captured errors. A test that inspects the log starts its capture
 * before the level loads, so messages from loading are counted too.
 */
#include "mechanisms/path_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "game_world.h"

namespace {

class PathFinderTest : public GameWorldTest {
 protected:
  // The observer goes in before the level loads, so an arrival in the level's very first steps is
  // recorded as well.
  void Play(const std::string& level) {
    MakeWorld();
    world_->events().SetObserver([this](const nlohmann::ordered_json& line) {
      if (line["event"] == "path_reached") reached.push_back(line["name"]);
    });
    ASSERT_NO_FATAL_FAILURE(PlayTestLevel(level));
  }
  // Throws when no finder has the name, so a misspelt name ends the test with a message instead of
  // a null dereference.
  PathFinder& Finder(const std::string& name) {
    for (PathFinder* finder : world_->FindObjectsOfType<PathFinder>()) {
      if (finder->name() == name) return *finder;
    }
    throw std::runtime_error("no path finder " + name);
  }
  glm::vec3 Position(const engine::Component& component) {
    return component.transform().position();
  }
  int Arrivals(const std::string& name) {
    return static_cast<int>(std::count(reached.begin(), reached.end(), name));
  }

  std::vector<std::string> reached;
};

TEST_F(PathFinderTest, WalksRoundTheDividerAndSendsItsEventsOnArrival) {
  Play("PathLevel");
  PathFinder& drone = Finder("Drone");
  engine::GameObject& chest = *drone.onTargetReachedEvent.at(0).target;
  Step(60);
  EXPECT_FALSE(drone.reachedDestination());
  EXPECT_TRUE(chest.activeSelf()) << "not there yet";
  EXPECT_LT(Position(drone).x, 4.0f) << "heading for the way round, on the left";
  Step(600);
  ASSERT_TRUE(drone.reachedDestination());
  // The walker comes to rest half a unit above the target's own position, hence the offset before
  // the distance is measured.
  EXPECT_LT(glm::distance(Position(drone), drone.target->position() + glm::vec3(0, 0.5f, 0)),
            0.05f);
  EXPECT_FALSE(chest.activeSelf()) << "the chest took OnSpawn";
  EXPECT_EQ(Arrivals("Drone"), 1);
}

TEST_F(PathFinderTest, WithoutAnEventListItOnlyArrives) {
  engine::LogCapture log;
  Play("PathLevel");
  PathFinder& walker = Finder("Walker");
  Step(120);
  EXPECT_TRUE(walker.reachedDestination());
  EXPECT_EQ(Arrivals("Walker"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(PathFinderTest, MissingReferencesAreNamedAndTheFinderDoesNothingWithThem) {
  // Logged errors start with the level file and the object's path, so each expected text below is
  // this prefix plus the object's name.
  const std::string level = CREW_ESCAPE_TEST_CONTENT_DIR "/game/PathBadLevel.json: PathBadLevel/";
  engine::LogCapture log;
  Play("PathBadLevel");
  PathFinder& lost = Finder("Lost");
  const glm::vec3 start = Position(lost);
  Step(240);
  EXPECT_EQ(Position(lost), start);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, level + "Lost (PathFinder): has no target to walk to"));

  EXPECT_TRUE(Finder("Caller").reachedDestination());
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error,
                   level + "Caller (PathFinder): sends 'OnSpawn' to an object that is gone"));
  EXPECT_TRUE(log.Contains(
      engine::LogLevel::Error,
      level + "Caller (PathFinder): sends 'Nope', which nothing on PathBadLevel/Spot takes"));
  // The count is taken after 240 steps, so an error repeated on each step would break it.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3) << "one for each problem";
  EXPECT_EQ(Arrivals("Caller"), 1);
  EXPECT_EQ(Arrivals("Lost"), 0);
}

}  // namespace
