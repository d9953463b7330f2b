// The game's sounds in real play: a kept playthrough of the last level (recruits, a kill, a door,
// the win and the gold) and the kept loss, headless; each logged cue follows its moment in the
// same frame, and each moment has its cue.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_runner.h"
#include "core/events/event_manager.h"
#include "engine/base/preferences.h"

namespace {

namespace fs = std::filesystem;

class SoundPlaythroughTest : public ::testing::Test {
 protected:
  // The folder is cleared but not created here, so a test that writes its own script must make it
  // first.
  SoundPlaythroughTest()
      : folder_(fs::temp_directory_path() /
                ("crew-escape-sound-play-" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    Orvane::Core::Runtime::EventManager::EventManager::Instance().Clear();
  }
  ~SoundPlaythroughTest() override { fs::remove_all(folder_); }

  // A kept script, or one in the test's folder
  std::vector<nlohmann::json> Play(const std::string& script, int level) {
    app::Options options;
    options.headless = true;
    options.level = level;
    options.dataDir = folder_ / "data";
    options.contentDir = CREW_ESCAPE_CONTENT_DIR;
    options.eventsFile = folder_ / (script + ".jsonl");
    // A script in the test's folder wins over a kept one of the same name.
    options.scriptFile = fs::exists(folder_ / script)
                             ? folder_ / script
                             : fs::path(CREW_ESCAPE_PLAYTHROUGH_DIR) / script;
    {
      app::GameRunner runner(options);
      // The empty list from a failed start is caught by each test: one asserts that there are
      // events, the other expects exactly one toggle.
      if (!runner.Start()) return {};
      EXPECT_EQ(runner.Run(), 0);
    }
    std::vector<nlohmann::json> events;
    std::ifstream file(options.eventsFile);
    for (std::string line; std::getline(file, line);) events.push_back(nlohmann::json::parse(line));
    return events;
  }

  fs::path folder_;
};

// The moment each cue belongs to, as the event log names it
std::string MomentOf(const nlohmann::json& event) {
  // The names returned must match the log's cues letter for letter, "Door_Opem" included. An event
  // without a cue of its own gives an empty string, which the caller skips.
  const std::string name = event["event"];
  if (name == "crewmate_joined") return "Recruit";
  if (name == "crewmate_died" || name == "imposter_died") return "Kill";
  if (name == "door_opened") return "Door_Opem";
  if (name == "spaceship_takeoff") return "Win";
  if (name == "gold_changed") return "Gold_coin";
  if (name == "state_scene" && event["value"] == "GamePlay") return "BG";
  if (name == "panel_shown" && event["panel"] == "Lose") return "Lose";
  return {};
}

TEST_F(SoundPlaythroughTest, EveryMomentOfAPlayedLevelHasItsCueInTheSameFrame) {
  struct Case {
    const char* script;
    int level;
    std::vector<std::string> cues;
  };
  const Case cases[] = {
      {"Level11.script", 11, {"BG", "Recruit", "Kill", "Door_Opem", "Win", "Gold_coin"}},
      {"LoseRetrySkip.script", 4, {"BG", "Recruit", "Kill", "Lose"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const std::vector<nlohmann::json> events = Play(c.script, c.level);
    ASSERT_FALSE(events.empty());
    // Per frame, the moments waiting for their cue
    std::map<long long, std::multiset<std::string>> waiting;
    std::set<std::string> heard;
    // Starting at -1 lets a first step at time 0 pass, as the gap is then a full second.
    double lastStep = -1.0;
    for (const auto& event : events) {
      const long long frame = event["frame"];
      // A moment is filed before any cue is looked up, so a cue logged ahead of its moment fails
      // even within the same frame.
      if (std::string moment = MomentOf(event); !moment.empty()) waiting[frame].insert(moment);
      if (event["event"] != "sound") continue;
      const std::string cue = event["cue"];
      heard.insert(cue);
      if (cue == "Foot_Step") {
        // Footsteps have no moment to match; only their spacing is checked. The small allowance
        // absorbs rounding: a gap of 0.2995 passes, 0.298 does not.
        EXPECT_GE(event["t"].get<double>() - lastStep, 0.3 - 1e-3) << "frame " << frame;
        lastStep = event["t"];
        continue;
      }
      auto found = waiting[frame].find(cue);
      ASSERT_NE(found, waiting[frame].end()) << cue << " without its moment at frame " << frame;
      // Erasing by iterator takes out one entry. Erasing by value would drop all equal ones, and
      // two kills in a frame would pass with a single cue.
      waiting[frame].erase(found);
    }
    // Whatever is left was a moment whose cue did not play.
    for (const auto& [frame, moments] : waiting) {
      EXPECT_TRUE(moments.empty()) << *moments.begin() << " never played at frame " << frame;
    }
    // Pairing alone would also pass for a run in which little happened, so each script must
    // produce the cues it is known for.
    for (const std::string& cue : c.cues) EXPECT_TRUE(heard.contains(cue)) << cue;
    EXPECT_TRUE(heard.contains("Foot_Step"));
  }
}

TEST_F(SoundPlaythroughTest, MOnTheMainScreenMutesWithoutStartingTheLevelAndTheChoiceIsKept) {
  fs::create_directories(folder_);
  std::ofstream(folder_ / "mute.script") << "wait 0.5\nkey M\nkeyup M\nwait 0.5\nquit\n";
  const std::vector<nlohmann::json> events = Play("mute.script", 1);
  std::vector<bool> toggles;
  for (const auto& event : events) {
    // The main screen starts the level on a press, so entering GamePlay would mean that M was
    // taken for one.
    EXPECT_FALSE(event["event"] == "state_scene" && event["value"] == "GamePlay");
    if (event["event"] == "sound_muted") toggles.push_back(event["muted"]);
  }
  // Exactly one toggle, to muted: the key's release must not toggle it back.
  EXPECT_EQ(toggles, std::vector<bool>{true});
  // The default of -1 tells a choice that was not saved from a saved 0.
  EXPECT_EQ(engine::Preferences(folder_ / "data" / "prefs.db").GetInt("sound_muted", -1), 1);
}

}  // namespace
