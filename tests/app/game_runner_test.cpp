/*
 * Plays whole headless runs of the game in the test's own process and judges each by what it
 * leaves behind: the event log, the state dump, the stored record, the logged messages and the
 * result code. A test builds its options, often together with a script, hands them to Play, and
 * only then reads the output files back. Those files live in one folder per test, so a second run
 * in the same test overwrites the log and the dump but starts from the record the first one
 * stored. Results needed later must therefore be copied out before playing again.
 */
#include "app/game_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "actors/game_manager.h"
#include "actors/level_controller.h"
#include "core/events/event_manager.h"
#include "engine/base/log.h"
#include "engine/base/preferences.h"
#include "game/game_controller.h"
#include "support/fifo.h"

namespace {

// How many level templates the shipped LevelData lists; a level number past it starts over
int ShippedLevelCount() {
  // A missing or broken list makes the parse throw, so the test fails instead of going on with a
  // count of zero.
  std::ifstream file(std::string(CREW_ESCAPE_CONTENT_DIR) + "/configs/LevelData.json");
  // Tests derive their level numbers from this count, so adding a level to the list does not break
  // them. Were there 10 templates, level 11 would play template 0 and level 12 template 1.
  return static_cast<int>(nlohmann::json::parse(file)["fields"]["Levels"].size());
}

// Spelled without spaces and with Gold first, because a test compares the stored text with this
// one character by character. The 350 gold tells a record that was read from a fresh one, which
// has 0.
std::string RecordAt(int level) {
  return R"({"Gold":350,"Level":)" + std::to_string(level) + "}";
}

class GameRunnerTest : public ::testing::Test {
 protected:
  // The process id and the test's name together keep tests that run side by side in separate
  // processes out of each other's files.
  GameRunnerTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("crew-escape-runner-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // A folder left by an interrupted run could hold a stored record, which would change the level
    // the test starts at.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // This instance is shared by the whole process and outlives a single test, so it is cleared
    // before the next one begins.
    Orvane::Core::Runtime::EventManager::EventManager::Instance().Clear();
  }
  ~GameRunnerTest() override { std::filesystem::remove_all(folder_); }

  // The boot scene takes about 65 frames headless (the loader's 1 s hold and its loading
  // frames) before the game scene starts
  static constexpr long long kBootFrames = 70;

  // `frames` counts from the game scene's start; 0 runs until a quit
  app::Options Headless(long long frames) {
    // The data and events paths point into the test's folder, while the content is the shipped
    // one.
    app::Options options;
    options.headless = true;
    // Headless(5) gives a limit of 75 frames, boot included. Zero must stay zero and not become
    // 70, since it stands for no limit; such a run ends only if its script quits.
    options.frames = frames > 0 ? kBootFrames + frames : 0;
    options.dataDir = folder_ / "data";
    options.contentDir = CREW_ESCAPE_CONTENT_DIR;
    options.eventsFile = folder_ / "events.jsonl";
    return options;
  }

  // Must be called before Play, as the record is read when the game starts. The ASSERT leaves only
  // this function when it fails: the failure is recorded, but the calling test continues.
  void Store(const std::string& record) {
    engine::Preferences preferences(folder_ / "data" / "prefs.db");
    preferences.SetString("r_p", record);
    ASSERT_TRUE(preferences.Save());
  }

  // Opens the file anew, so it sees what the run really put on disk. The fallback text differs
  // from any record, which keeps a missing entry from passing as a stored one.
  std::string Stored() {
    return engine::Preferences(folder_ / "data" / "prefs.db").GetString("r_p", "(none)");
  }

  // Gives -1 when the start fails and otherwise the run's own result, so a test can tell a refused
  // start from a run that failed later. The runner is destroyed on return, before the test reads
  // the output files. The options come by value, which lets a caller pass the same ones twice.
  int Play(app::Options options) {
    app::GameRunner runner(std::move(options));
    if (!runner.Start()) return -1;
    return runner.Run();
  }

  // A log that does not exist gives an empty list, which is how a test sees that nothing was
  // played. A line that is not valid JSON throws and fails the test.
  std::vector<nlohmann::json> Events() {
    std::vector<nlohmann::json> events;
    std::ifstream file(folder_ / "events.jsonl");
    for (std::string line; std::getline(file, line);) events.push_back(nlohmann::json::parse(line));
    return events;
  }

  // Keeps the order of the log, so back() is the last thing the run reported.
  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const auto& event : Events()) names.push_back(event["event"]);
    return names;
  }

  // A headless run of the script that ends by quitting, with the state dumped
  app::Options Scripted(const std::string& script) {
    // There is no frame limit here, so the script has to contain a quit or the run goes on without
    // end.
    app::Options options = Headless(0);
    options.scriptFile = folder_ / "run.script";
    options.dumpStateFile = folder_ / "state.json";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before a runner opens it.
    std::ofstream(options.scriptFile) << script;
    return options;
  }

  // The same on the hand-written training level
  app::Options OnTrainingBay(const std::string& script) {
    // Only the level's content is replaced; the level number still comes from the option or the
    // stored record.
    app::Options options = Scripted(script);
    options.levelFile = kTrainingBay;
    return options;
  }

  // Needs a finished run with a dump file set, as from Scripted; without the file the parse
  // throws.
  nlohmann::json State() {
    std::ifstream file(folder_ / "state.json");
    return nlohmann::json::parse(file);
  }

  // Of the crowd marker, on the ground
  glm::vec2 CrowdAt() {
    const nlohmann::json state = State();
    // A reference into the local state above, which has to stay alive until the numbers are copied
    // out. Height is the middle number and is dropped: a position of (0, 0, -12) becomes (0, -12).
    const nlohmann::json& position = state["crowd"]["position"];
    return {position[0].get<float>(), position[2].get<float>()};
  }

  // The path as the game's script errors print it; tests append the line number and the message,
  // as in ":1: goto did not arrive".
  std::string Script() const { return (folder_ / "run.script").string(); }

  // A path cannot be a compile-time constant like the two values below it, hence the inline
  // static.
  static inline const std::filesystem::path kTrainingBay =
      std::filesystem::path(CREW_ESCAPE_TEST_CONTENT_DIR) / "app" / "TrainingBay.json";
  // Where the training level puts the crowd marker
  static constexpr glm::vec2 kTrainingStart{-8.0f, -8.0f};
  // A press low on the screen: on the main screen it taps to play
  static constexpr const char* kTapToPlay = "pointer down 270 700\npointer up\n";

  // The first event of that name; null when there is none
  nlohmann::json First(const std::string& name) {
    // Reads the log again on each call, so after a second run it answers for that run.
    for (auto& event : Events()) {
      if (event["event"] == name) return event;
    }
    // Indexing this null with a key gives null again, so a test that compares First(...)["level"]
    // with a number fails cleanly when the event is missing.
    return nullptr;
  }

  // Holds the stored data, the event log, the scripts and the dumps of one test, and is deleted
  // with the fixture.
  std::filesystem::path folder_;
};

// Runs on a frame limit without a script, which shows that such a run also closes its log with
// app_quit.
TEST_F(GameRunnerTest, HeadlessStartLoadsLevelOneAfterTheSceneStateMessages) {
  ASSERT_EQ(Play(Headless(5)), 0);
  auto events = Events();
  // The scene-state messages and the load, in this order; other events may come between
  std::vector<nlohmann::json> flow;
  // Keeps just the three kinds of event whose order matters, so new events elsewhere in the start
  // do not break the test.
  for (const auto& event : events) {
    const auto& name = event["event"];
    if (name == "state_scene" || name == "gameplay_mode" || name == "level_loaded") {
      flow.push_back(event);
    }
  }
  // Stops the test here if events are missing, because the lines below index the list without a
  // check.
  ASSERT_GE(flow.size(), 3u);
  EXPECT_EQ(flow[0]["event"], "state_scene");
  EXPECT_EQ(flow[0]["value"], "Main");
  EXPECT_EQ(flow[1]["event"], "gameplay_mode");
  EXPECT_EQ(flow[1]["value"], "Level");
  EXPECT_EQ(flow[2]["event"], "level_loaded");
  EXPECT_EQ(flow[2]["level"], 1);
  EXPECT_EQ(flow[2]["template"], 0);
  for (const auto& event : events) {
    EXPECT_TRUE(event.contains("frame") && event.contains("t")) << event.dump();
  }
  EXPECT_EQ(EventNames().back(), "app_quit");
}

// The data folder is empty, so the record written on pause is the one a new player gets: level 1
// and no gold.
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
  // The event carries the record as text, so the order of its fields and the lack of spaces are
  // part of what is checked.
  EXPECT_EQ((*saved)["json"], R"({"Gold":0,"Level":1})");
  auto pause = std::find_if(events.begin(), events.end(),
                            [](const auto& e) { return e["event"] == "app_pause"; });
  ASSERT_NE(pause, events.end());
  EXPECT_EQ((*pause)["paused"], true);
  EXPECT_GE((*pause)["t"].get<double>(), 0.1);
  EXPECT_EQ(Stored(), R"({"Gold":0,"Level":1})");
}

// The level number and the template are separate: the number goes on past the list and stays in
// the record, while the template index starts again from 0.
TEST_F(GameRunnerTest, AStoredRecordChoosesTheStartingLevel) {
  const int past = ShippedLevelCount() + 1;
  Store(RecordAt(past));
  ASSERT_EQ(Play(Headless(3)), 0);
  auto loaded = First("level_loaded");
  ASSERT_FALSE(loaded.is_null());
  EXPECT_EQ(loaded["level"], past);
  EXPECT_EQ(loaded["template"], 0);
  EXPECT_EQ(Stored(), RecordAt(past));
}

// The unreadable text is replaced too: after the run the store holds the fresh record, though the
// script-less run never paused.
TEST_F(GameRunnerTest, AStoredTextThatIsNoRecordStartsFreshAndSaysSo) {
  Store("not a record");
  // A capture has to exist before Play to see the messages of the start.
  engine::LogCapture log;
  ASSERT_EQ(Play(Headless(3)), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "starting at level 1 with 0 gold"));
  EXPECT_EQ(First("level_loaded")["level"], 1);
  EXPECT_EQ(Stored(), R"({"Gold":0,"Level":1})");
}

// Two past the count means template index 1, the second in the list, as indices start at 0 and
// levels at 1.
TEST_F(GameRunnerTest, LevelOptionPicksTheLevelToPlay) {
  auto options = Headless(2);
  options.level = ShippedLevelCount() + 2;
  ASSERT_EQ(Play(options), 0);
  EXPECT_EQ(First("level_loaded")["level"], options.level);
  EXPECT_EQ(First("level_loaded")["template"], 1) << "past the last template the list starts over";
}

TEST_F(GameRunnerTest, ABadScriptStopsTheStartNamingEveryBadLine) {
  auto options = Headless(0);
  options.scriptFile = folder_ / "bad.script";
  std::ofstream(options.scriptFile) << "wait 1\njump\nwait\nquit\n";
  engine::LogCapture log;
  EXPECT_EQ(Play(options), -1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad.script:2: unknown command 'jump'"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad.script:3: wait needs a number"));
  EXPECT_TRUE(Events().empty()) << "nothing was played";
}

// The result is 1 and not -1: the start succeeds and the failure shows in the run's result. The
// script's screenshot command is milder, and a run that uses it still returns 0.
TEST_F(GameRunnerTest, AScreenshotAskedOfAHeadlessRunFailsTheRun) {
  auto options = Headless(3);
  options.screenshotFile = folder_ / "shot.png";
  engine::LogCapture log;
  EXPECT_EQ(Play(options), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a headless run draws no image"));
  EXPECT_FALSE(std::filesystem::exists(options.screenshotFile));
}

// Both runs share the data folder, so the second starts from the record the first saved. That
// record equals a fresh one, level 1 with 0 gold, so the two starts are alike.
TEST_F(GameRunnerTest, SameInputsGiveTheSameEventLog) {
  auto options = Headless(0);
  options.scriptFile = folder_ / "run.script";
  std::ofstream(options.scriptFile) << "wait 0.5\npause\nresume\nwait 0.25\nquit\n";
  ASSERT_EQ(Play(options), 0);
  auto first = Events();
  ASSERT_EQ(Play(options), 0);
  EXPECT_EQ(Events(), first);
}

// Expected distance is deflection times 10 units times seconds: half deflection for one second
// gives 5. Two keys at once are scaled to full deflection and not added, so each axis gets 10 /
// sqrt(2) = 7.0711. The mixed case of "key d" and "keyup D" shows that key names ignore case.
TEST_F(GameRunnerTest, HeldInputMovesTheCrowdMarkerAtTenUnitsASecondAtFullDeflection) {
  struct Case {
    std::string hold;
    glm::vec2 moved;
  };
  const Case cases[] = {
      {"joystick 1 0\nwait 1\nrelease\n", {10, 0}},
      {"joystick 0.5 0\nwait 1\nrelease\n", {5, 0}},
      {"joystick 0 1\nwait 0.5\nrelease\n", {0, 5}},
      {"key d\nwait 1\nkeyup D\n", {10, 0}},
      {"key Up\nkey right\nwait 1\nkeyup up\nkeyup right\n", {7.0711f, 7.0711f}},
      // A pointer pressed low on the screen and held still, 60 of the joystick's 120 pixels out
      // (after the main panel has gone, which takes presses while it hides)
      {"wait 0.2\npointer down 270 800\npointer move 330 800\nwait 1\npointer up\n", {5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hold);
    // The marker stays where the release left it
    ASSERT_EQ(Play(OnTrainingBay(std::string(kTapToPlay) + c.hold + "wait 0.5\nquit\n")), 0);
    glm::vec2 moved = CrowdAt() - kTrainingStart;
    // One frame at 60 a second moves the marker 10 / 60 = 0.17 units, so the tolerance forgives a
    // hold that is one frame longer or shorter.
    EXPECT_NEAR(moved.x, c.moved.x, 0.2f);
    EXPECT_NEAR(moved.y, c.moved.y, 0.2f);
  }
}

// While paused the world does not step: a held joystick moves nothing and nothing happens, but
// the script's waits count on, so a pause in a script ends
TEST_F(GameRunnerTest, PauseStopsGameTimeUntilTheResumeAndAWaitWhilePausedEnds) {
  ASSERT_EQ(Play(OnTrainingBay(std::string(kTapToPlay) +
                               "joystick 1 0\nwait 0.5\npause\nwait 2\nresume\nwait 0.5\n"
                               "release\nquit\n")),
            0);
  glm::vec2 moved = CrowdAt() - kTrainingStart;
  // Half a second before the pause and half a second after the resume, at 10 units a second; the
  // two paused seconds would have added 20.
  EXPECT_NEAR(moved.x, 10.0f, 0.2f) << "one second of steering, not three";
  std::vector<nlohmann::json> pauses;
  for (const auto& event : Events()) {
    if (event["event"] == "app_pause") pauses.push_back(event);
  }
  // The resume is logged as an app_pause event as well, which makes two. Equal frame and time in
  // both show that the clock stood still between them.
  ASSERT_EQ(pauses.size(), 2u);
  EXPECT_EQ(pauses[1]["frame"], pauses[0]["frame"]);
  EXPECT_EQ(pauses[1]["t"], pauses[0]["t"]);
  // Half a second at 60 frames a second is 30 frames; the release and the quit add none.
  EXPECT_EQ(Events().back()["frame"].get<long long>() - pauses[1]["frame"].get<long long>(), 30)
      << "the half second after the resume";
}

// Everything a player can do, played by a script and recorded; the recording played back gives
// the same event log, line for line
TEST_F(GameRunnerTest, ARecordedRunPlaysBackToTheSameEventLog) {
  auto options = OnTrainingBay(std::string(kTapToPlay) +
                               "goto-object Crewmate1\n"
                               "pointer down 200 800\npointer move 240 700\nwait 0.4\n"
                               "pointer move 320 760\nwait 0.3\npointer up\n"
                               "key D\nkey W\nwait 0.5\nkeyup D\nwait 0.2\nkeyup W\n"
                               "pause\nwait 1\nresume\n"
                               "joystick 0.3 0.9\nwait 0.6\nrelease\n"
                               "goto-object Crewmate2\ngoto 0 10\nwait 1\n"
                               "tap BarRoom/Retry\nwait 0.5\nquit\n");
  options.recordFile = folder_ / "recorded.script";
  engine::LogCapture log;
  ASSERT_EQ(Play(options), 0);
  // A goto that timed out or a tap that missed would log an error, and the recording would then
  // cover less than the script asks for.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  // Copied out now, as the replay writes its events to the same file.
  const auto played = Events();
  // Two empty logs would compare equal and prove nothing.
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(First("level_loaded")["level"], 1);

  // Built from Headless and not Scripted, because the script is the recording itself. With no
  // frame limit, the recording must also contain the quit for the replay to end.
  auto replay = Headless(0);
  replay.levelFile = kTrainingBay;
  // A fresh data folder gives the replay the same empty store that the first run began with.
  replay.dataDir = folder_ / "replay-data";
  replay.scriptFile = options.recordFile;
  ASSERT_EQ(Play(replay), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(Events(), played);
  const auto loaded = std::count_if(played.begin(), played.end(),
                                    [](const auto& e) { return e["event"] == "level_loaded"; });
  // One load at the start and one from the retry.
  EXPECT_EQ(loaded, 2) << "the tap on retry was recorded and played back";
}

// The folder "missing" is not created, so the file cannot be opened. That is found at the start,
// before a level is played, hence -1.
TEST_F(GameRunnerTest, ARecordingThatCannotBeWrittenStopsTheStart) {
  auto options = Headless(3);
  options.recordFile = folder_ / "missing" / "run.script";
  engine::LogCapture log;
  EXPECT_EQ(Play(options), -1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot open the recording"));
}

TEST_F(GameRunnerTest, APressOnTheMainScreenTapsToPlayAndIsNoJoystickPress) {
  ASSERT_EQ(Play(OnTrainingBay("wait 0.1\npointer down 270 700\nwait 0.5\npointer up\nquit\n")), 0);
  auto events = Events();
  // The value has to be checked as well as the name, since the start logs a state_scene event of
  // its own with the value "Main".
  auto play = std::find_if(events.begin(), events.end(), [](const auto& e) {
    return e["event"] == "state_scene" && e["value"] == "GamePlay";
  });
  ASSERT_NE(play, events.end());
  EXPECT_GE((*play)["t"].get<double>(), 0.1);
  // Compared exactly, without a tolerance: the marker must not have moved at all during the half
  // second the pointer was held.
  EXPECT_EQ(CrowdAt(), kTrainingStart);
}

// The wait after the goto is what tests the release: a joystick still held would carry the marker
// up to 10 more units in that second.
TEST_F(GameRunnerTest, GotoArrivesAndReleasesTheJoystick) {
  engine::LogCapture log;
  ASSERT_EQ(Play(OnTrainingBay(std::string(kTapToPlay) + "goto 0 -3\nwait 1\nquit\n")), 0);
  // Within half a unit, and still there a second later
  EXPECT_LE(glm::distance(CrowdAt(), glm::vec2(0, -3)), 0.5f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(GameRunnerTest, GotoThatCannotArriveTimesOutWithAnErrorAndTheScriptGoesOn) {
  struct Case {
    std::string script;
    std::string error;
    glm::vec2 end;
  };
  const Case cases[] = {
      // Not tapped to play: the joystick is off and nothing moves
      {"goto 0 -8 1\nquit\n", ":1: goto did not arrive at (0, -8) within 1 s", kTrainingStart},
      // Into the right wall, whose inner face is at x = 12
      {std::string(kTapToPlay) + "goto 20 -8 2.5\nquit\n",
       ":3: goto did not arrive at (20, -8) within 2.5 s",
       {11.7f, -8.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // A new capture per case, so an error from the previous case cannot satisfy this one.
    engine::LogCapture log;
    ASSERT_EQ(Play(OnTrainingBay(c.script)), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, Script() + c.error));
    EXPECT_NEAR(CrowdAt().x, c.end.x, 0.1f);
    EXPECT_NEAR(CrowdAt().y, c.end.y, 0.1f);
    EXPECT_EQ(EventNames().back(), "app_quit");
  }
}

// Each goto-object finishes before the next begins, so the crewmates join in script order and the
// crowd count goes 1, then 2.
TEST_F(GameRunnerTest, GotoObjectRecruitsTheCrewmatesOfALevelFile) {
  engine::LogCapture log;
  ASSERT_EQ(Play(OnTrainingBay(std::string(kTapToPlay) +
                               "goto-object Crewmate1\ngoto-object Crewmate2\nquit\n")),
            0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  std::vector<std::pair<std::string, int>> joined;
  for (const auto& event : Events()) {
    if (event["event"] == "crewmate_joined") joined.emplace_back(event["name"], event["count"]);
  }
  EXPECT_EQ(joined, (std::vector<std::pair<std::string, int>>{{"Crewmate1", 1}, {"Crewmate2", 2}}));
  const auto state = State();
  for (const auto& crewmate : state["crewmates"]) EXPECT_EQ(crewmate["state"], "Select");
}

// Every crewmate holds a model called Bazooka; level 6's pickup of that name is the level's own
TEST_F(GameRunnerTest, GotoObjectPrefersTheLevelsOwnObjectToAPartOfATemplate) {
  engine::LogCapture log;
  auto options =
      Scripted(std::string(kTapToPlay) + "goto-object Crewmate1\ngoto-object Bazooka\nquit\n");
  // A shipped level is needed here, as the training level is not the one with the pickup.
  options.level = 6;
  ASSERT_EQ(Play(options), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  // The crewmate recruited first walks with a model of the same name, so ending at the pickup's
  // own place shows which object was chosen. Half a unit is the distance at which a goto counts as
  // arrived.
  EXPECT_LE(glm::distance(CrowdAt(), glm::vec2(3.5f, -10.0f)), 0.5f) << "at the pickup";
}

TEST_F(GameRunnerTest, GotoObjectOfNoSuchObjectIsAnErrorAndTheScriptGoesOn) {
  engine::LogCapture log;
  ASSERT_EQ(Play(OnTrainingBay("goto-object Spaceship\nquit\n")), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           Script() + ":1: goto-object found no object named 'Spaceship' in the "
                                      "level"));
  EXPECT_EQ(EventNames().back(), "app_quit");
}

// Logs the same message as the screenshot option does, but the result stays 0 and the quit on the
// next line is still carried out.
TEST_F(GameRunnerTest, AScreenshotCommandOfAHeadlessRunIsAnErrorAndTheScriptGoesOn) {
  engine::LogCapture log;
  ASSERT_EQ(Play(Scripted("screenshot " + (folder_ / "shot.png").string() + "\nquit\n")), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a headless run draws no image"));
  EXPECT_EQ(EventNames().back(), "app_quit");
}

TEST_F(GameRunnerTest, DumpStateDescribesTheProgressTheMarkerAndTheCrewmates) {
  const int past = ShippedLevelCount() + 1;
  Store(RecordAt(past));
  ASSERT_EQ(Play(Scripted("wait 0.1\nquit\n")), 0);
  // The level after the last template plays the first one again
  const nlohmann::json expected = {
      {"level", past},
      {"gold", 350},
      {"crowd", {{"position", {0.0, 0.0, -12.0}}}},
      {"crewmates",
       {{{"name", "Crewmate1"}, {"state", "UnSelect"}, {"active", true}, {"position", {0, 0, -6}}},
        {{"name", "Crewmate2"},
         {"state", "UnSelect"},
         {"active", true},
         {"position", {-2.5, 0, 0}}},
        {{"name", "Crewmate3"},
         {"state", "UnSelect"},
         {"active", true},
         {"position", {2.5, 0, 6}}}}},
      {"imposters", nlohmann::json::array()}};
  // Compares the whole document, so an added, renamed or missing field fails as well as a wrong
  // value. Whole and fractional numbers compare by value: 0 equals 0.0.
  EXPECT_EQ(State(), expected);
  // Parsing sorts the keys and forgets the layout, so the raw text is read again to check the
  // order of level, gold and crowd and the indent of two spaces.
  std::ifstream file(folder_ / "state.json");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(text.starts_with("{\n  \"level\": " + std::to_string(past) +
                               ",\n  \"gold\": 350,\n  \"crowd\": {\n    \"position\""))
      << text;
}

// The level is chosen through the stored record here and not through the option.
TEST_F(GameRunnerTest, DumpStateListsTheImpostersAndWhetherTheyDied) {
  Store(R"({"Gold":0,"Level":5})");
  ASSERT_EQ(Play(Scripted("wait 0.1\nquit\n")), 0);
  const nlohmann::json imposters = State()["imposters"];
  // Stops the test before the first entry is indexed in an empty list.
  ASSERT_EQ(imposters.size(), 1u);
  EXPECT_EQ(imposters[0]["name"], "Guard");
  EXPECT_EQ(imposters[0]["dead"], false);
  EXPECT_EQ(imposters[0]["active"], true);
  EXPECT_EQ(imposters[0]["position"], (nlohmann::json{0, 0, 7}));
}

// The dump is written when the run is over, so both failures give 1 and not the -1 of a refused
// start.
TEST_F(GameRunnerTest, DumpStateThatCannotBeWrittenFailsTheRun) {
  // A missing folder fails at opening; a full disk only when the text is written out
  for (const std::filesystem::path& file :
       {folder_ / "missing" / "state.json", std::filesystem::path("/dev/full")}) {
    SCOPED_TRACE(file.string());
    auto options = Headless(2);
    options.dumpStateFile = file;
    engine::LogCapture log;
    EXPECT_EQ(Play(options), 1);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Cannot write the state to '" + file.string() + "'"));
  }
}

// A pipe that nobody reads is refused at once, where opening it would wait for a reader for
// ever; a full disk fails the run once the first line cannot be written
TEST_F(GameRunnerTest, AnOutputThatCannotTakeTheRunFailsItWithoutWaiting) {
  using Output = std::filesystem::path app::Options::*;
  const struct {
    const char* name;
    // Points to the option that gets the bad path, so one loop can test three different outputs.
    Output output;
    // True sends the output to the pipe, false to /dev/full, which opens normally and refuses what
    // is written.
    bool pipe;
    // -1 when the start fails
    int result;
    // Only the start of the message; the loop adds the quoted path and, for a pipe, the reason.
    std::string says;
  } cases[] = {
      {"events to a pipe", &app::Options::eventsFile, true, -1, "Cannot open event log"},
      {"recording to a pipe", &app::Options::recordFile, true, -1, "Cannot open the recording"},
      {"state to a pipe", &app::Options::dumpStateFile, true, 1, "Cannot write the state to"},
      {"events to a full disk", &app::Options::eventsFile, false, 1, "Cannot write event log"},
      {"recording to a full disk", &app::Options::recordFile, false, 1,
       "Cannot write the recording"},
  };
  // The event log and the recording are opened at the start, so a pipe there gives -1. The state
  // is opened only after the run, so the same pipe gives 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::Fifo fifo(folder_ / "pipe", test_support::Fifo::Rescue::Reader);
    auto options = Headless(3);
    const std::filesystem::path file = c.pipe ? fifo.path() : "/dev/full";
    // Reads as options.*(c.output): the member chosen by the case is set on this run's options.
    options.*c.output = file;
    engine::LogCapture log;
    EXPECT_EQ(Play(options), c.result);
    EXPECT_FALSE(fifo.Rescued()) << "the game waited for a reader";
    const std::string why = c.pipe ? ": it is a pipe with no reader" : "";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.says + " '" + file.string() + "'" + why));
  }
}

// Uses the runner directly and not through Play, because the runner must still be alive when the
// levels are advanced after the run.
TEST_F(GameRunnerTest, ALevelFileIsPlayedForEveryLoadOfTheRun) {
  auto options = OnTrainingBay("quit\n");
  options.level = 5;
  app::GameRunner runner(options);
  ASSERT_TRUE(runner.Start());
  ASSERT_EQ(runner.Run(), 0);
  EXPECT_EQ(First("level_loaded")["level"], 5);
  EXPECT_EQ(CrowdAt(), kTrainingStart);
  auto controller = GameController::Instance();
  // Each pass checks the level that is up and then moves on, so the number in the profile climbs
  // from 5 to 7 while the level played stays the training one.
  for (int level : {5, 6, 7}) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(controller->CurrentLevel);
    EXPECT_EQ(controller->CurrentLevel->name(), "TrainingBay");
    EXPECT_EQ(GameManager::Instance()->PlayerProfile->ResourceProfile.Level, level);
    controller->NextLevel();
  }
}

// The counterpart of the name clash in the next test: a name already in use is accepted when it
// belongs to the very same file.
TEST_F(GameRunnerTest, AShippedLevelFileMayBeNamedAsItself) {
  auto options = Scripted("quit\n");
  options.levelFile = std::filesystem::path(CREW_ESCAPE_CONTENT_DIR) / "levels" / "Level2.json";
  ASSERT_EQ(Play(options), 0);
  EXPECT_EQ(State()["crewmates"].size(), 4u);
}

// "{}" in an expected error stands for the level file's full path, which is known only once the
// case's folder is made. The file names matter too: Level1 and Zone are taken by shipped content,
// and Bay.level has the wrong extension.
TEST_F(GameRunnerTest, ABadLevelFileStopsTheStartNamingTheFileAndTheProblem) {
  const std::string floor = R"({"instance": "Floor", "name": "Floor"})";
  // With this on its root a level passes the controller check, so the cases that use it fail only
  // for their own problem.
  const std::string controller = R"("components": [{"type": "LevelController"}])";
  struct Case {
    std::string fileName;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"Missing.json", "", "Cannot read the level file '{}': there is no such file"},
      {"Bay.level", R"({"template": {}})", "{}: a level file must be a .json file"},
      {"Broken.json", R"({"template": {"name": "Broken",})", "{}: not valid JSON"},
      {"NoKind.json", R"({"name": "Bay"})",
       "{}: expected a JSON object with a \"template\", \"scene\" or \"asset\" key"},
      {"AScene.json", R"({"scene": {"objects": []}})",
       "{}: a level file holds one {\"template\": {...}}, not a scene or an asset"},
      {"BadField.json",
       R"({"template": {"name": "Bay", )" + controller +
           R"(, "children": [{"instance": "Floor", "scale": "big"}]}})",
       "{}: Bay/Floor: scale:"},
      {"BadTemplate.json",
       R"({"template": {"name": "Bay", )" + controller +
           R"(, "children": [{"instance": "Flor"}]}})",
       "{}: Bay: instance: there is no template named 'Flor'"},
      {"Misspelt.json",
       R"({"template": {"name": "Bay", "components": [{"type": "LevelController", )"
       R"("Crewmats": []}]}})",
       "{}: Bay: LevelController.Crewmats: not a known field"},
      {"BadWeapon.json",
       R"({"template": {"name": "Bay", )" + controller +
           R"(, "children": [{"instance": "Crewmate", "name": "C", )"
           R"("set": {"CrewmateHandler": {"Weapon": 6}}}]}})",
       "{}: Bay/C: CrewmateHandler.Weapon: expected a whole number from 0 to 5, got 6"},
      {"NoController.json", R"({"template": {"name": "Bay", "children": [)" + floor + "]}}",
       "{}: the level has no LevelController on its root"},
      {"Level1.json", R"({"template": {"name": "Bay", )" + controller + "}}",
       "{}: the name 'Level1' is already used by " CREW_ESCAPE_CONTENT_DIR
       "/levels/Level1.json; give the file another name"},
      {"Zone.json", R"({"template": {"name": "Bay", )" + controller + "}}",
       "{}: the name 'Zone' is already used by " CREW_ESCAPE_CONTENT_DIR "/materials/Zone.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    // A folder per case keeps the files of earlier cases out of this one while leaving the file
    // name as given.
    std::filesystem::path levels = folder_ / ("levels-" + c.fileName);
    std::filesystem::create_directories(levels);
    auto options = Headless(5);
    options.levelFile = levels / c.fileName;
    // An empty text means that the file is not created, which is the case of the missing file.
    if (!c.text.empty()) std::ofstream(options.levelFile) << c.text;
    engine::LogCapture log;
    EXPECT_EQ(Play(options), -1);
    std::string error = c.error;
    // Replaces the first "{}" only. An expected error without one would make the replace throw.
    error.replace(error.find("{}"), 2, options.levelFile.string());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, error)) << error;
    auto names = EventNames();
    // Counted instead of asking for an empty log, so the test demands only that no level was
    // loaded.
    EXPECT_EQ(std::count(names.begin(), names.end(), "level_loaded"), 0);
  }
}

}  // namespace

// The same tap is played with the panel closed, opened by the option and opened by F1. Closed, the
// tap fails and the level stays 1; open, it moves on to level 2.
TEST_F(GameRunnerTest, TheDebugPanelIsOpenedByTheDebugOptionOrF1AndScriptsTapItsControls) {
  struct Case {
    const char* script;
    bool debug;
    // The level after the run, from level 1
    int level;
  };
  const Case cases[] = {
      {"tap HackGame/Next\nwait 0.2\nquit\n", false, 1},
      {"tap HackGame/Next\nwait 0.2\nquit\n", true, 2},
      {"key F1\nwait 0.1\nkeyup F1\ntap HackGame/Next\nwait 0.2\nquit\n", false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The cases share one data folder, so the level is put back to 1 each time; otherwise the
    // third case would start at the level 2 left by the second.
    Store(RecordAt(1));
    app::Options options = Scripted(c.script);
    options.debug = c.debug;
    engine::LogCapture log;
    ASSERT_EQ(Play(options), 0);
    EXPECT_EQ(State()["level"], c.level);
    // A tap on the closed panel is the script's error line
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.level == 1 ? 1 : 0);
  }
}
