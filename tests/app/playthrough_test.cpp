/*
 * Plays kept scripts through the real game runner without a display and judges each run by the
 * events it wrote and the errors it logged. PlayKept starts the game on a level with its own data
 * folder, runs the script to its end and returns the event log as JSON in the order written. The
 * tests then pick out events by name and compare counts, frames, gold or order. The event manager
 * is one instance for the whole process, so it is cleared before each game, and each test starts
 * from an empty folder so that no earlier save reaches it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_runner.h"
#include "core/events/event_manager.h"
#include "engine/base/log.h"

namespace {

namespace fs = std::filesystem;

const fs::path kLevels = fs::path(CREW_ESCAPE_CONTENT_DIR) / "levels";
const fs::path kScripts = CREW_ESCAPE_PLAYTHROUGH_DIR;

// The names of the level files without their extension. A directory is listed in no fixed order,
// so they are sorted; the order is by text, which puts Level10 before Level2. A level file added
// to the folder becomes a test case by itself and then needs a script of the same name.
std::vector<std::string> ShippedLevels() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kLevels)) names.push_back(entry.path().stem());
  std::sort(names.begin(), names.end());
  return names;
}

// Counts the crew in the level file itself, so that the expected numbers do not come from the game
// under test. Only the LevelController among the root's components counts, and a level without one
// gives 0.
int CrewmatesOf(const std::string& level) {
  nlohmann::json file = nlohmann::json::parse(std::ifstream(kLevels / (level + ".json")));
  for (const auto& component : file["template"]["components"]) {
    if (component["type"] == "LevelController") return component["Crewmates"].size();
  }
  return 0;
}

// A headless run of one kept script from the given level, its events kept in `folder`
std::vector<nlohmann::json> PlayKept(const fs::path& folder, const std::string& script, int level) {
  app::Options options;
  options.headless = true;
  options.level = level;
  options.dataDir = folder / "data";
  options.contentDir = CREW_ESCAPE_CONTENT_DIR;
  options.eventsFile = folder / "events.jsonl";
  options.scriptFile = kScripts / script;
  {
    // Lives in a block of its own so that the runner is gone before the event file is read, and
    // nothing it writes while shutting down is missed.
    app::GameRunner runner(options);
    if (!runner.Start()) {
      // A fatal assertion needs a function that returns nothing, so the failure is recorded here
      // and an empty list returned. The caller goes on and may report further failures that follow
      // from this one.
      ADD_FAILURE() << "the game did not start";
      return {};
    }
    EXPECT_EQ(runner.Run(), 0);
  }
  std::vector<nlohmann::json> events;
  std::ifstream file(folder / "events.jsonl");
  for (std::string line; std::getline(file, line);) events.push_back(nlohmann::json::parse(line));
  return events;
}

// Every shipped level is won headless by the script kept for it: all crewmates board the
// ship, the level-complete panel offers 100 gold each, x3 triples it and continue credits it
class PlaythroughTest : public ::testing::TestWithParam<std::string> {
 protected:
  // The process id and the level's name keep test processes running side by side out of each
  // other's saves. The folder is emptied first as well, since an id can come round again after a
  // run that was cut short.
  PlaythroughTest()
      : folder_(fs::temp_directory_path() /
                ("crew-escape-playthrough-" + std::to_string(::getpid()) + "-" + GetParam())) {
    fs::remove_all(folder_);
    Orvane::Core::Runtime::EventManager::EventManager::Instance().Clear();
  }
  ~PlaythroughTest() override { fs::remove_all(folder_); }

  // Copies the events of one name in the order they were logged, so back() is the latest. It reads
  // `events_`, which the test must have filled from PlayKept.
  std::vector<nlohmann::json> Events(const std::string& name) {
    std::vector<nlohmann::json> found;
    for (const auto& event : events_) {
      if (event["event"] == name) found.push_back(event);
    }
    return found;
  }

  fs::path folder_;
  std::vector<nlohmann::json> events_;
};

TEST_P(PlaythroughTest, TheKeptScriptWinsTheLevel) {
  const std::string level = GetParam();
  ASSERT_TRUE(fs::exists(kScripts / (level + ".script"))) << "every shipped level has a script";
  // The digits after "Level" are the number to start from: "Level10" gives 10. A level file named
  // in another way would make stoi throw.
  const int number = std::stoi(level.substr(std::string("Level").size()));
  engine::LogCapture log;
  events_ = PlayKept(folder_, level + ".script", number);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

  const int crewmates = CrewmatesOf(level);
  EXPECT_EQ(Events("crewmate_finished").size(), static_cast<size_t>(crewmates));
  // A door's mini-game opens again at every entry; the last one opened was solved, and each
  // solving opened a door
  auto opened = Events("minigame_opened");
  auto solved = Events("minigame_solved");
  if (!opened.empty()) {
    ASSERT_FALSE(solved.empty());
    EXPECT_GE(solved.back()["frame"], opened.back()["frame"]);
  }
  EXPECT_EQ(Events("door_opened").size(), solved.size());
  auto shown = Events("panel_shown");
  // The first Completed panel shown, with the gold it offers before the x3. With 5 crewmates it
  // must offer 500, and the last gold_changed must then read 1500.
  auto completed = std::find_if(shown.begin(), shown.end(),
                                [](const auto& e) { return e["panel"] == "Completed"; });
  ASSERT_NE(completed, shown.end());
  EXPECT_EQ((*completed)["gold"], 100 * crewmates);
  auto gold = Events("gold_changed");
  ASSERT_FALSE(gold.empty());
  // The total can be compared directly because the data folder was empty, so the player began with
  // no gold from an earlier run.
  EXPECT_EQ(gold.back()["gold"], 300 * crewmates) << "x3 taken before continuing";
  auto levels = Events("level_changed");
  ASSERT_FALSE(levels.empty());
  // Holds for the highest shipped level too: winning it must still move the number on by one.
  EXPECT_EQ(levels.back()["level"], number + 1);
}

// The level's name becomes the test's name, so a single level can be picked with a filter.
// GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, PlaythroughTest, ::testing::ValuesIn(ShippedLevels()),
                         [](const auto& info) { return info.param; });

// A finger or a mouse alone: press, move, hold still, release. Held still, the pointer steers
// on, so the followers keep up and the whole crew boards.
TEST(PointerPlaythroughTest, PressMoveHoldStillAndReleaseWinTheFirstLevel) {
  const fs::path folder =
      fs::temp_directory_path() / ("crew-escape-pointer-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  Orvane::Core::Runtime::EventManager::EventManager::Instance().Clear();
  engine::LogCapture log;
  const auto events = PlayKept(folder, "Level1Pointer.script", 1);
  // The events are already in memory, so the folder can go before any check is made.
  fs::remove_all(folder);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  size_t finished = 0;
  bool completed = false;
  for (const auto& event : events) {
    // The comparison adds 1 or 0, which makes this a count of the crewmates that boarded.
    finished += event["event"] == "crewmate_finished";
    completed = completed || (event["event"] == "panel_shown" && event["panel"] == "Completed");
    EXPECT_NE(event["event"], "crewmate_left") << "nobody falls behind";
  }
  EXPECT_EQ(finished, static_cast<size_t>(CrewmatesOf("Level1")));
  EXPECT_TRUE(completed);
}

TEST(LosePlaythroughTest, ALossOpensTheLosePanelAtOnceRetryReplaysAndSkipAdvances) {
  const fs::path folder =
      fs::temp_directory_path() / ("crew-escape-lose-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  Orvane::Core::Runtime::EventManager::EventManager::Instance().Clear();
  engine::LogCapture log;
  const auto events = PlayKept(folder, "LoseRetrySkip.script", 4);
  fs::remove_all(folder);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

  std::vector<int> loseFrames, lastDeathFrames, loadedLevels;
  for (const auto& event : events) {
    if (event["event"] == "panel_shown" && event["panel"] == "Lose") {
      loseFrames.push_back(event["frame"]);
    }
    // A death counts as the last one when the event's count is 0; earlier deaths in the same
    // attempt are passed over.
    if (event["event"] == "crewmate_died" && event["count"] == 0) {
      lastDeathFrames.push_back(event["frame"]);
    }
    if (event["event"] == "level_loaded") loadedLevels.push_back(event["level"]);
  }
  // Two losses are expected, one before the retry and one before the skip. Without this check, two
  // empty lists would pass the comparison below.
  EXPECT_EQ(loseFrames.size(), 2u);
  EXPECT_EQ(loseFrames, lastDeathFrames) << "the panel opens in the frame of the last death";
  EXPECT_EQ(loadedLevels, (std::vector<int>{4, 4, 5})) << "retry replays, skip advances";
}

// The in-game skip of a kept script: a rewarded video watched to the end skips the level, one
// closed early leaves the player on it, steering again
class AdSkipPlaythroughTest : public ::testing::Test {
 protected:
  // The tests of this fixture share one folder name within a process, so it is emptied both before
  // and after each of them.
  AdSkipPlaythroughTest()
      : folder_(fs::temp_directory_path() / ("crew-escape-ad-skip-" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    Orvane::Core::Runtime::EventManager::EventManager::Instance().Clear();
  }
  ~AdSkipPlaythroughTest() override { fs::remove_all(folder_); }

  // The event names of interest with their telling field, in order
  static std::vector<std::string> Story(const std::vector<nlohmann::json>& events) {
    // The tests compare this list as a whole, so a second ad, an extra level change or a different
    // order fails them just as a missing entry does.
    std::vector<std::string> story;
    for (const auto& event : events) {
      const std::string name = event["event"];
      if (name == "ad_shown") story.push_back("ad_shown " + event["type"].get<std::string>());
      if (name == "ad_closed") {
        story.push_back(std::string("ad_closed ") +
                        (event["rewarded"] ? "rewarded" : "unrewarded"));
      }
      if (name == "level_changed")
        story.push_back("level " + std::to_string(event["level"].get<int>()));
      // Only one tracker's reward_completed is kept, so the same reward reported to another
      // tracker does not appear twice in the story.
      if (name == "analytics" && event["tracker"] == "Firebase" &&
          event["name"] == "reward_completed") {
        story.push_back("track " + event["params"]["ad_position"].get<std::string>());
      }
      if (name == "crewmate_joined") story.push_back("joined");
    }
    return story;
  }

  fs::path folder_;
};

TEST_F(AdSkipPlaythroughTest, AWatchedRewardedVideoSkipsTheLevel) {
  engine::LogCapture log;
  const auto events = PlayKept(folder_, "SkipWatchingAd.script", 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(Story(events), (std::vector<std::string>{"ad_shown Rewarded", "level 2",
                                                     "track game_Play", "ad_closed rewarded"}))
      << "the reward is granted as the ad closes";
}

TEST_F(AdSkipPlaythroughTest, ARewardedVideoClosedEarlyKeepsTheLevelAndThePlay) {
  engine::LogCapture log;
  const auto events = PlayKept(folder_, "SkipAdClosedEarly.script", 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "the goto arrives: the game runs again";
  // No "level" entry may appear, which is how the test knows that the player stayed on the level.
  EXPECT_EQ(Story(events),
            (std::vector<std::string>{"ad_shown Rewarded", "ad_closed unrewarded", "joined"}));
}

// One ad at a time, one reward for it: a SKIP tapped in the step that closes the watched video
// finds the video's end still on its way and starts nothing
TEST_F(AdSkipPlaythroughTest, ASkipTappedAsTheVideoClosesSkipsOneLevelOnly) {
  engine::LogCapture log;
  const auto events = PlayKept(folder_, "SkipAgainAsTheAdCloses.script", 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  // The same story as for a single skip: a second one would add another "ad_shown" or a "level 3".
  EXPECT_EQ(Story(events), (std::vector<std::string>{"ad_shown Rewarded", "level 2",
                                                     "track game_Play", "ad_closed rewarded"}));
}

// A script sees what a player sees: the HUD under a full-screen ad cannot be tapped
TEST_F(AdSkipPlaythroughTest, ATapOnAControlUnderTheVideoFailsTheLineAndLeavesTheLevel) {
  engine::LogCapture log;
  const auto events = PlayKept(folder_, "TapUnderAnAd.script", 1);
  // Exactly one error, so the script's other lines must succeed. PlayKept still expects Run to
  // return 0, so a failed line is seen only in the log.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "TapUnderAnAd.script:6: tap BarRoom/Retry: a press on it lands on "
                           "'AdOverlay'"));
  std::vector<int> loaded;
  for (const auto& event : events) {
    if (event["event"] == "level_loaded") loaded.push_back(event["level"]);
  }
  // A retry that got through would load level 1 a second time and put another 1 in this list.
  EXPECT_EQ(loaded, (std::vector<int>{1, 2})) << "no retry under the ad";
  EXPECT_EQ(Story(events), (std::vector<std::string>{"ad_shown Rewarded", "level 2",
                                                     "track game_Play", "ad_closed rewarded"}));
}

}  // namespace
