#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_runner.h"
#include "core/events/event_manager.h"
#include "engine/log.h"
#include "engine/message_broker.h"

namespace {

namespace fs = std::filesystem;

const fs::path kLevels = fs::path(CREW_ESCAPE_CONTENT_DIR) / "levels";
const fs::path kScripts = CREW_ESCAPE_PLAYTHROUGH_DIR;

std::vector<std::string> ShippedLevels() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kLevels)) names.push_back(entry.path().stem());
  std::sort(names.begin(), names.end());
  return names;
}

int CrewmatesOf(const std::string& level) {
  nlohmann::json file = nlohmann::json::parse(std::ifstream(kLevels / (level + ".json")));
  for (const auto& component : file["template"]["components"]) {
    if (component["type"] == "LevelController") return component["Crewmates"].size();
  }
  return 0;
}

// Every shipped level is won headless by the script kept for it: all crewmates board the
// ship, the level-complete panel offers 100 gold each, x3 triples it and continue credits it
class PlaythroughTest : public ::testing::TestWithParam<std::string> {
 protected:
  PlaythroughTest()
      : folder_(fs::temp_directory_path() /
                ("crew-escape-playthrough-" + std::to_string(::getpid()) + "-" + GetParam())) {
    fs::remove_all(folder_);
    engine::MessageBroker::Default().Clear();
    Orvane::Core::Runtime::EventManager::EventManager::Instance().Clear();
  }
  ~PlaythroughTest() override { fs::remove_all(folder_); }

  std::vector<nlohmann::json> Events(const std::string& name) {
    std::vector<nlohmann::json> found;
    std::ifstream file(folder_ / "events.jsonl");
    for (std::string line; std::getline(file, line);) {
      nlohmann::json event = nlohmann::json::parse(line);
      if (event["event"] == name) found.push_back(event);
    }
    return found;
  }

  fs::path folder_;
};

TEST_P(PlaythroughTest, TheKeptScriptWinsTheLevel) {
  const std::string level = GetParam();
  const fs::path script = kScripts / (level + ".script");
  ASSERT_TRUE(fs::exists(script)) << "every shipped level has a winning script";
  const int number = std::stoi(level.substr(std::string("Level").size()));

  app::Options options;
  options.headless = true;
  options.level = number;
  options.dataDir = folder_ / "data";
  options.contentDir = CREW_ESCAPE_CONTENT_DIR;
  options.eventsFile = folder_ / "events.jsonl";
  options.scriptFile = script;
  engine::LogCapture log;
  {
    app::GameRunner runner(options);
    ASSERT_TRUE(runner.Start());
    EXPECT_EQ(runner.Run(), 0);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

  const int crewmates = CrewmatesOf(level);
  EXPECT_EQ(Events("crewmate_finished").size(), static_cast<size_t>(crewmates));
  auto shown = Events("panel_shown");
  auto completed = std::find_if(shown.begin(), shown.end(),
                                [](const auto& e) { return e["panel"] == "Completed"; });
  ASSERT_NE(completed, shown.end());
  EXPECT_EQ((*completed)["gold"], 100 * crewmates);
  auto gold = Events("gold_changed");
  ASSERT_FALSE(gold.empty());
  EXPECT_EQ(gold.back()["gold"], 300 * crewmates) << "x3 taken before continuing";
  auto levels = Events("level_changed");
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels.back()["level"], number + 1);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, PlaythroughTest, ::testing::ValuesIn(ShippedLevels()),
                         [](const auto& info) { return info.param; });

}  // namespace
