#include "app/game_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "engine/log.h"
#include "engine/message_broker.h"
#include "engine/preferences.h"

namespace {

class GameRunnerTest : public ::testing::Test {
 protected:
  GameRunnerTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("crew-escape-runner-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    engine::MessageBroker::Default().Clear();
    Orvane::Core::Runtime::EventManager::EventManager::Instance().Clear();
  }
  ~GameRunnerTest() override { std::filesystem::remove_all(folder_); }

  app::Options Headless(long long frames) {
    app::Options options;
    options.headless = true;
    options.frames = frames;
    options.dataDir = folder_ / "data";
    options.contentDir = CREW_ESCAPE_CONTENT_DIR;
    options.eventsFile = folder_ / "events.jsonl";
    return options;
  }

  void Store(const std::string& record) {
    engine::Preferences preferences(folder_ / "data" / "prefs.db");
    preferences.SetString("r_p", record);
    ASSERT_TRUE(preferences.Save());
  }

  std::string Stored() {
    return engine::Preferences(folder_ / "data" / "prefs.db").GetString("r_p", "(none)");
  }

  int Play(app::Options options) {
    app::GameRunner runner(std::move(options));
    if (!runner.Start()) return -1;
    return runner.Run();
  }

  std::vector<nlohmann::json> Events() {
    std::vector<nlohmann::json> events;
    std::ifstream file(folder_ / "events.jsonl");
    for (std::string line; std::getline(file, line);) events.push_back(nlohmann::json::parse(line));
    return events;
  }

  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const auto& event : Events()) names.push_back(event["event"]);
    return names;
  }

  std::filesystem::path folder_;
};

TEST_F(GameRunnerTest, HeadlessStartLoadsLevelOneAfterTheSceneStateMessages) {
  ASSERT_EQ(Play(Headless(5)), 0);
  auto events = Events();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0]["event"], "state_scene");
  EXPECT_EQ(events[0]["value"], "Main");
  EXPECT_EQ(events[1]["event"], "gameplay_mode");
  EXPECT_EQ(events[1]["value"], "Level");
  EXPECT_EQ(events[2]["event"], "level_loaded");
  EXPECT_EQ(events[2]["level"], 1);
  EXPECT_EQ(events[2]["template"], 0);
  for (const auto& event : events) {
    EXPECT_TRUE(event.contains("frame") && event.contains("t")) << event.dump();
  }
  EXPECT_EQ(EventNames().back(), "app_quit");
}

TEST_F(GameRunnerTest, PauseWritesTheFreshRecord) {
  auto options = Headless(0);
  options.scriptFile = folder_ / "pause.script";
  std::ofstream(options.scriptFile) << "# pause once the level is up\nwait 0.1\npause\nquit\n";
  ASSERT_EQ(Play(options), 0);
  auto events = Events();
  auto saved = std::find_if(events.begin(), events.end(),
                            [](const auto& e) { return e["event"] == "record_saved"; });
  ASSERT_NE(saved, events.end());
  EXPECT_EQ((*saved)["key"], "r_p");
  EXPECT_EQ((*saved)["json"], R"({"Gold":0,"Level":1})");
  auto pause = std::find_if(events.begin(), events.end(),
                            [](const auto& e) { return e["event"] == "app_pause"; });
  ASSERT_NE(pause, events.end());
  EXPECT_EQ((*pause)["paused"], true);
  EXPECT_GE((*pause)["t"].get<double>(), 0.1);
  EXPECT_EQ(Stored(), R"({"Gold":0,"Level":1})");
}

TEST_F(GameRunnerTest, AStoredRecordChoosesTheStartingLevel) {
  Store(R"({"Gold":350,"Level":7})");
  ASSERT_EQ(Play(Headless(3)), 0);
  auto events = Events();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[2]["event"], "level_loaded");
  EXPECT_EQ(events[2]["level"], 7);
  EXPECT_EQ(events[2]["template"], 0);
  EXPECT_EQ(Stored(), R"({"Gold":350,"Level":7})");
}

TEST_F(GameRunnerTest, AStoredTextThatIsNoRecordStartsFreshAndSaysSo) {
  Store("not a record");
  engine::LogCapture log;
  ASSERT_EQ(Play(Headless(3)), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "starting at level 1 with 0 gold"));
  EXPECT_EQ(Events()[2]["level"], 1);
  EXPECT_EQ(Stored(), R"({"Gold":0,"Level":1})");
}

TEST_F(GameRunnerTest, LevelOptionPicksTheLevelToPlay) {
  auto options = Headless(2);
  options.level = 5;
  ASSERT_EQ(Play(options), 0);
  EXPECT_EQ(Events()[2]["level"], 5);
  EXPECT_EQ(Events()[2]["template"], 1);
}

TEST_F(GameRunnerTest, ABadScriptStopsTheStartNamingTheLine) {
  auto options = Headless(0);
  options.scriptFile = folder_ / "bad.script";
  std::ofstream(options.scriptFile) << "wait 1\njump\n";
  engine::LogCapture log;
  EXPECT_EQ(Play(options), -1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad.script:2: unknown command 'jump'"));
}

TEST_F(GameRunnerTest, AScreenshotAskedOfAHeadlessRunFailsTheRun) {
  auto options = Headless(3);
  options.screenshotFile = folder_ / "shot.png";
  engine::LogCapture log;
  EXPECT_EQ(Play(options), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a headless run draws no image"));
  EXPECT_FALSE(std::filesystem::exists(options.screenshotFile));
}

TEST_F(GameRunnerTest, SameInputsGiveTheSameEventLog) {
  auto options = Headless(0);
  options.scriptFile = folder_ / "run.script";
  std::ofstream(options.scriptFile) << "wait 0.5\npause\nresume\nwait 0.25\nquit\n";
  ASSERT_EQ(Play(options), 0);
  auto first = Events();
  ASSERT_EQ(Play(options), 0);
  EXPECT_EQ(Events(), first);
}

}  // namespace
