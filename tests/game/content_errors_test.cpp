// Errors that faulty content causes at run time name the content file and the object path, so a
// designer finds what to fix. Each case plays the game scene with faulty content of
// tests/content/game/errors, loaded as the game loads it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "actors/crewmate_handler.h"
#include "actors/pool_object.h"
#include "engine/base/log.h"
#include "game_world.h"
#include "vocabulary/level_data.h"

namespace {

// Logged lines quote the path of the content file, so the expected text is built from the same
// directory macro that the test hands to AddContentDir below. Changing one of the two without the
// other makes every expected path miss.
const std::string kErrors = CREW_ESCAPE_TEST_CONTENT_DIR "/game/errors/";
const std::string kFaultyLevel = kErrors + "FaultyLevel.json: FaultyLevel/";
// Expected as a second line where no level comes up at all: the first line names the cause, this
// one the controller that gave up. It starts at the game's own content directory, since the Main
// scene is not a test file.
const std::string kGameController = std::string(CREW_ESCAPE_CONTENT_DIR) +
                                    "/scenes/Main.json: GameController (GameController): the "
                                    "level could not be loaded";

// One row of the table. Either hook may be null and is then skipped, which suits faults that show
// up on loading alone.
struct Fault {
  const char* what;
  // The level template played; null keeps the game's own list
  const char* level;
  // After the game scene is in, before the level loads
  std::function<void(engine::World&, GameManager&)> before;
  // Once the level has started
  std::function<void(LevelController&)> provoke;
  // Each logged as it stands
  std::vector<std::string> lines;
};

// GoogleTest finds this by argument lookup and prints the description with a failing case, instead
// of the raw bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* out) {
  *out << fault.what;
}

class ContentErrorTest : public GameWorldTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(ContentErrorTest, TheLineNamesTheFileAndTheObjectPath) {
  const Fault& fault = GetParam();
  // Opened before the world exists, so messages logged while the scene and its content load are
  // caught as well.
  engine::LogCapture log;
  MakeWorld();
  // Has to come before the first Load of a test template, because names such as FaultyLevel are
  // looked up in the directories added so far.
  world_->resources().AddContentDir(CREW_ESCAPE_TEST_CONTENT_DIR "/game");
  ASSERT_TRUE(world_->scenes().LoadScene(SceneIndex::Main));
  GameManager& manager = *GameManager::Instance();
  if (fault.level) {
    // The list is cut down to one entry, so the level that starts can only be the faulty one.
    manager.LevelData->Levels = {world_->resources().Load<engine::Template>(fault.level)};
  }
  // Runs after the list is set and may therefore replace LevelData as a whole, as the last case
  // does.
  if (fault.before) fault.before(*world_, manager);
  Step(2);
  if (fault.provoke) {
    // A level that failed to load ends the test here rather than inside the hook, which works on a
    // running level.
    ASSERT_TRUE(GameController::Instance()->CurrentLevel);
    fault.provoke(Level());
  }
  std::vector<std::string> logged;
  for (const auto& entry : log.Entries()) {
    // Info lines are dropped, so a fault reported merely as information fails its case.
    if (entry.level != engine::LogLevel::Info) logged.push_back(entry.message);
  }
  // Contains compares whole messages. Their order is not checked, and further warnings or errors
  // do no harm.
  for (const std::string& line : fault.lines) EXPECT_THAT(logged, ::testing::Contains(line));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ContentErrorTest,
    ::testing::Values(
        Fault{"a missing reference",
              "FaultyLevel",
              nullptr,
              nullptr,
              {kFaultyLevel + "Gate/Beam (LaserLine): has no Line"}},
        Fault{"a missing component",
              "FaultyLevel",
              nullptr,
              nullptr,
              {kFaultyLevel + "Spikes (TrapObject): has no trigger collider on its object, so "
                              "nothing can touch it"}},
        Fault{"bad wiring of a mechanism",
              "FaultyLevel",
              nullptr,
              nullptr,
              {kFaultyLevel + "Plate (LaserTrigger): has no gates in Doors"}},
        Fault{"a pool template that is not a death effect",
              "FaultyLevel",
              [](engine::World& world, GameManager& manager) {
                manager.PoolObject = world.resources().Load<PoolObject>("BrokenPoolObject");
              },
              [](LevelController& level) { level.Crewmates.front()->OnHit(nullptr); },
              {kErrors +
               "BrokenPoolObject.json: BrokenPoolObject: the death-effect template "
               "'Wall' of kind 0 (" +
               CREW_ESCAPE_CONTENT_DIR "/templates/Wall.json) has no CharacterEffectDie"}},
        Fault{"a level without a LevelController",
              "NoControllerLevel",
              nullptr,
              nullptr,
              {kErrors + "NoControllerLevel.json: NoControllerLevel: the level template "
                         "'NoControllerLevel' has no LevelController on its root",
               kGameController}},
        Fault{"a level list without levels",
              nullptr,
              [](engine::World& world, GameManager& manager) {
                manager.LevelData = world.resources().Load<LevelData>("EmptyLevelData");
              },
              nullptr,
              {kErrors + "EmptyLevelData.json: EmptyLevelData: holds no level templates",
               kGameController}}),
    [](const ::testing::TestParamInfo<Fault>& info) {
      // Test names may hold only letters, digits and underscores, so "a missing reference" becomes
      // "amissingreference". Two descriptions that differ just in spaces or punctuation would
      // collide.
      std::string name;
      for (const char* c = info.param.what; *c; ++c) {
        // The cast matters because isalnum is undefined for the negative values a plain char can
        // have.
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

}  // namespace
