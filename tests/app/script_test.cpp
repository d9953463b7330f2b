// Tests for the --script language: parsing and playing against game time.
#include "app/script.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <map>
#include <string>
#include <vector>

#include "app/script_player.h"
#include "engine/base/log.h"

namespace app {
namespace {

using Kind = ScriptCommand::Kind;

// Holds the parts of a command that matter for the simple commands: `seconds` is 0 for those
// without a duration, and `line` counts from 1 in the script text.
struct Expected {
  Kind kind;
  double seconds;
  int line;
};

void ExpectCommands(const std::vector<ScriptCommand>& actual,
                    const std::vector<Expected>& expected) {
  // The size check must stop the function, since the loop indexes both lists by the length of
  // `actual`. It returns from this helper alone; the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].kind, expected[i].kind) << "command " << i;
    EXPECT_EQ(actual[i].seconds, expected[i].seconds) << "command " << i;
    EXPECT_EQ(actual[i].line, expected[i].line) << "command " << i;
  }
}

TEST(ParseScript, GoodScripts) {
  struct Case {
    std::string text;
    std::vector<Expected> commands;
  };
  const Case cases[] = {
      {"", {}},
      {"\n\n# only a comment\n   \n", {}},
      {"wait 1.5\npause\nresume\nquit\n",
       {{Kind::Wait, 1.5, 1}, {Kind::Pause, 0, 2}, {Kind::Resume, 0, 3}, {Kind::Quit, 0, 4}}},
      {"# intro\n\n  wait 2   # two seconds\n\tpause\t\n#wait 3\nquit#done",
       {{Kind::Wait, 2, 3}, {Kind::Pause, 0, 4}, {Kind::Quit, 0, 6}}},
      {"wait 0\r\npause\r\n", {{Kind::Wait, 0, 1}, {Kind::Pause, 0, 2}}},
      {"wait 0.25\nwait 3\nwait 1e-3\nwait .5",
       {{Kind::Wait, 0.25, 1}, {Kind::Wait, 3, 2}, {Kind::Wait, 0.001, 3}, {Kind::Wait, 0.5, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScriptParseResult result = ParseScript(c.text, "test.script");
    EXPECT_TRUE(result.errors.empty());
    ExpectCommands(result.commands, c.commands);
  }
}

TEST(ParseScript, InputAndGotoCommands) {
  using engine::Key;
  // Each row lists the fields of the parsed command in full. Those the command does not use must
  // keep their defaults: point (0, 0), key W, empty text and 0 seconds. Key W in a pointer row is
  // therefore the default, not an input.
  struct Case {
    std::string text;
    Kind kind;
    glm::vec2 point;
    Key key;
    std::string name;
    double seconds;
  };
  // Key names are matched without regard to case, so "d", "Left" and "UP" all work, while command
  // words must be lower case. A goto without a timeout gets kDefaultGotoTimeout.
  const Case cases[] = {
      {"pointer down 270 700", Kind::PointerDown, {270, 700}, Key::W, "", 0},
      {"pointer move -5 12.5", Kind::PointerMove, {-5, 12.5}, Key::W, "", 0},
      {"pointer up", Kind::PointerUp, {0, 0}, Key::W, "", 0},
      {"key d", Kind::KeyDown, {0, 0}, Key::D, "", 0},
      {"key Left", Kind::KeyDown, {0, 0}, Key::Left, "", 0},
      {"keyup UP", Kind::KeyUp, {0, 0}, Key::Up, "", 0},
      {"key space", Kind::KeyDown, {0, 0}, Key::Space, "", 0},
      {"key f1", Kind::KeyDown, {0, 0}, Key::F1, "", 0},
      {"joystick 1 0", Kind::Joystick, {1, 0}, Key::W, "", 0},
      {"joystick -0.5 -1", Kind::Joystick, {-0.5, -1}, Key::W, "", 0},
      {"release", Kind::Release, {0, 0}, Key::W, "", 0},
      {"goto 3 -4", Kind::Goto, {3, -4}, Key::W, "", kDefaultGotoTimeout},
      {"goto 3 -4 2.5  # quick", Kind::Goto, {3, -4}, Key::W, "", 2.5},
      {"goto-object Crewmate1", Kind::GotoObject, {0, 0}, Key::W, "Crewmate1", kDefaultGotoTimeout},
      {"goto-object Crewmate1 5", Kind::GotoObject, {0, 0}, Key::W, "Crewmate1", 5},
      {"screenshot shots/first.png", Kind::Screenshot, {0, 0}, Key::W, "shots/first.png", 0},
      {"tap PanelLose/Retry", Kind::Tap, {0, 0}, Key::W, "PanelLose/Retry", 0},
      {"press-object CardReader/Slot/Card",
       Kind::PressObject,
       {0, 0},
       Key::W,
       "CardReader/Slot/Card",
       0},
      {"tap-object Button2", Kind::TapObject, {0, 0}, Key::W, "Button2", 0},
      {"release-object", Kind::ReleaseObject, {0, 0}, Key::W, "", 0},
      {"drag-by 0 -120.5", Kind::DragBy, {0, -120.5}, Key::W, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScriptParseResult result = ParseScript("wait 1\n" + c.text, "test.script");
    ASSERT_TRUE(result.errors.empty());
    // Must stop the test on a mismatch, because the next line reads index 1.
    ASSERT_EQ(result.commands.size(), 2u);
    const ScriptCommand& command = result.commands[1];
    EXPECT_EQ(command.kind, c.kind);
    // Comparing floats exactly is fine here: the fractions in the table, such as 12.5 and -120.5,
    // have exact binary forms.
    EXPECT_EQ(command.point, c.point);
    EXPECT_EQ(command.key, c.key);
    EXPECT_EQ(command.text, c.name);
    EXPECT_EQ(command.seconds, c.seconds);
    EXPECT_EQ(command.line, 2);
  }
}

TEST(ParseScript, ABadLineIsAnErrorNamingItAndLeavesNoCommands) {
  struct Case {
    std::string text;
    std::string error;
  };
  // Each text holds one bad line and expects one message, which shows which check comes first:
  // "wait 1 2" is refused for its argument count. Comments are cut before counting, so "resume a b
  // # c" has 2 arguments. "goto 1e300 1" counts as not finite although a double can hold it,
  // because coordinates end up as floats; "wait 1e999" is too large even for a double.
  const Case cases[] = {
      {"wait 1\n\njump 3\n", "level1.script:3: unknown command 'jump'"},
      {"Wait 1", "level1.script:1: unknown command 'Wait'"},
      {"# c\nwait abc", "level1.script:2: wait needs a number of seconds, got 'abc'"},
      {"wait 1.5s", "level1.script:1: wait needs a number of seconds, got '1.5s'"},
      {"wait +1", "level1.script:1: wait needs a number of seconds, got '+1'"},
      {"wait # none", "level1.script:1: wait needs a number of seconds"},
      {"wait 1 2", "level1.script:1: wait takes one argument, got 2"},
      {"wait -1", "level1.script:1: wait needs a non-negative number of seconds, got '-1'"},
      {"wait nan", "level1.script:1: wait needs a finite number of seconds, got 'nan'"},
      {"wait inf", "level1.script:1: wait needs a finite number of seconds, got 'inf'"},
      {"wait 1e999", "level1.script:1: wait needs a finite number of seconds, got '1e999'"},
      {"pause now", "level1.script:1: pause takes no arguments, got 1"},
      {"resume a b # c", "level1.script:1: resume takes no arguments, got 2"},
      {"wait 1\r\nquit 0\r\n", "level1.script:2: quit takes no arguments, got 1"},
      {"pointer", "level1.script:1: pointer needs down, move or up"},
      {"pointer press 1 2", "level1.script:1: pointer needs down, move or up, got 'press'"},
      {"pointer down 1", "level1.script:1: pointer down needs X and Y in screen pixels"},
      {"pointer move 1 2 3", "level1.script:1: pointer move takes two numbers, got 3"},
      {"pointer down x 2", "level1.script:1: pointer down needs a number for X, got 'x'"},
      {"pointer down 1 inf",
       "level1.script:1: pointer down needs a finite number for Y, got 'inf'"},
      {"pointer up 1 2", "level1.script:1: pointer up takes no arguments, got 2"},
      {"Pointer down 1 2", "level1.script:1: unknown command 'Pointer'"},
      {"key",
       "level1.script:1: key needs a key name: W, A, S, D, Up, Down, Left, Right, Space, M or F1"},
      {"key Q",
       "level1.script:1: key needs W, A, S, D, Up, Down, Left, Right, Space, M or F1, got 'Q'"},
      {"keyup W A", "level1.script:1: keyup takes one key name, got 2"},
      {"joystick 1", "level1.script:1: joystick needs X and Y, each from -1 to 1"},
      {"joystick 1.5 0", "level1.script:1: joystick X must be from -1 to 1, got '1.5'"},
      {"joystick 0 -1.01", "level1.script:1: joystick Y must be from -1 to 1, got '-1.01'"},
      {"joystick 0 0 0", "level1.script:1: joystick takes two numbers, got 3"},
      {"joystick 0 nan", "level1.script:1: joystick needs a finite number for Y, got 'nan'"},
      {"release now", "level1.script:1: release takes no arguments, got 1"},
      {"goto 1", "level1.script:1: goto needs X and Z in world units"},
      {"goto 1 2 3 4", "level1.script:1: goto takes X, Z and an optional timeout, got 4 arguments"},
      {"goto a 2", "level1.script:1: goto needs a number for X, got 'a'"},
      {"goto 1 1e999", "level1.script:1: goto needs a finite number for Z, got '1e999'"},
      {"goto 1e300 1", "level1.script:1: goto needs a finite number for X, got '1e300'"},
      {"goto 1 2 0",
       "level1.script:1: goto needs a positive number of seconds for the timeout, got '0'"},
      {"goto 1 2 soon",
       "level1.script:1: goto needs a number of seconds for the timeout, got 'soon'"},
      {"goto-object", "level1.script:1: goto-object needs an object name"},
      {"goto-object A 1 2",
       "level1.script:1: goto-object takes a name and an optional timeout, got 3 arguments"},
      {"goto-object A -1",
       "level1.script:1: goto-object needs a positive number of seconds for the timeout, got "
       "'-1'"},
      {"screenshot", "level1.script:1: screenshot needs a file name"},
      {"screenshot a.png b.png", "level1.script:1: screenshot takes one file name, got 2"},
      {"tap", "level1.script:1: tap needs an object path such as PanelLose/Retry"},
      {"tap Main Panel/Play", "level1.script:1: tap takes one object path, got 2"},
      {"network", "level1.script:1: network takes on or off"},
      {"network up", "level1.script:1: network takes on or off"},
      {"banner on off", "level1.script:1: banner takes on or off"},
      {"press-object",
       "level1.script:1: press-object needs an object path such as "
       "ButtonPanel/Button1"},
      {"tap-object A B", "level1.script:1: tap-object takes one object path, got 2"},
      {"release-object Card", "level1.script:1: release-object takes no arguments, got 1"},
      {"drag-by 5", "level1.script:1: drag-by needs DX and DY in screen pixels"},
      {"drag-by 5 x", "level1.script:1: drag-by needs a number for DY, got 'x'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScriptParseResult result = ParseScript(c.text, "level1.script");
    // Comparing the whole list also proves that a bad line gives exactly one error, with no
    // follow-up messages.
    EXPECT_EQ(result.errors, std::vector<std::string>{c.error});
    // In the first case the good "wait 1" before the bad line must be dropped as well.
    EXPECT_TRUE(result.commands.empty());
  }
}

TEST(ParseScript, EveryBadLineIsReportedInOrder) {
  ScriptParseResult result =
      ParseScript("pause\njump\nwait 1\nwait soon\n\nfly 2 # away\nquit\n", "level1.script");
  EXPECT_EQ(result.errors, (std::vector<std::string>{
                               "level1.script:2: unknown command 'jump'",
                               "level1.script:4: wait needs a number of seconds, got 'soon'",
                               "level1.script:6: unknown command 'fly'",
                           }));
  EXPECT_TRUE(result.commands.empty()) << "a script with errors plays nothing";
}

class LoadScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("script_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path Write(const std::string& name, const std::string& text) {
    std::filesystem::path file = dir_ / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the caller loads the file. Binary mode writes the text byte for byte.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  std::filesystem::path dir_;
};

TEST_F(LoadScriptTest, ReadsTheFileAndNamesItInErrors) {
  ScriptParseResult good = LoadScript(Write("good.script", "wait 1\nquit\n"));
  EXPECT_TRUE(good.errors.empty());
  ExpectCommands(good.commands, {{Kind::Wait, 1, 1}, {Kind::Quit, 0, 2}});

  std::filesystem::path bad = Write("bad.script", "pause\njump\n");
  // The full path stands in front of the line number, where the ParseScript tests above pass a
  // bare name.
  EXPECT_EQ(LoadScript(bad).errors,
            std::vector<std::string>{bad.string() + ":2: unknown command 'jump'"});
}

TEST_F(LoadScriptTest, UnreadableFilesAreErrorsNamingThem) {
  std::filesystem::path missing = dir_ / "missing.script";
  EXPECT_EQ(LoadScript(missing).errors,
            std::vector<std::string>{"Cannot read script '" + missing.string() +
                                     "': No such file or directory"});
  // A folder can often be opened like a file and fail only when read, so it has a message of its
  // own.
  EXPECT_EQ(LoadScript(dir_).errors,
            std::vector<std::string>{"Cannot read script '" + dir_.string() +
                                     "': it is a folder, not a file"});
  // Neither may block or read for ever: a pipe with no writer, an endless device
  const std::filesystem::path pipe = dir_ / "pipe.script";
  // Opening a pipe for reading normally blocks until a writer appears. If the loader did that,
  // this test would hang instead of failing.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::filesystem::path& endless : {pipe, std::filesystem::path("/dev/zero")}) {
    EXPECT_EQ(LoadScript(endless).errors,
              std::vector<std::string>{"Cannot read script '" + endless.string() +
                                       "': it is not a regular file (a pipe, socket or device)"});
  }
  // A file of exactly the limit must load; being one long comment, it gives no errors. One byte
  // more must be refused.
  const std::filesystem::path longest = Write("longest.script", std::string(kMaxScriptBytes, '#'));
  EXPECT_TRUE(LoadScript(longest).errors.empty());
  const std::filesystem::path tooLong =
      Write("too_long.script", std::string(kMaxScriptBytes + 1, '#'));
  // Both sizes are written out in the message, so changing kMaxScriptBytes means changing this
  // text too.
  EXPECT_EQ(LoadScript(tooLong).errors,
            std::vector<std::string>{"Cannot read script '" + tooLong.string() +
                                     "': it is 1048577 bytes, more than the 1048576 allowed"});
}

// Records what the script does; a crowd marker that a held joystick moves at 10 units a second
class FakeGame : public ScriptActions {
 public:
  // In world units a second. At full deflection a frame of 1/60 s moves the marker about 0.167
  // units, which is how finely a goto can approach its target.
  static constexpr float kSpeed = 10.0f;

  void Pause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
  void Quit() override { calls.push_back("quit"); }
  void Pointer(const engine::PointerEvent& event) override {
    const char* phase = event.phase == engine::PointerPhase::Down   ? "down"
                        : event.phase == engine::PointerPhase::Move ? "move"
                                                                    : "up";
    // fmt prints whole floats without a decimal point, so 270.0f appears as "270" in the expected
    // calls.
    calls.push_back(fmt::format("pointer {} {} {}", phase, event.position.x, event.position.y));
  }
  void Key(engine::Key key, bool down) override {
    // The key is recorded by its enum number, so reordering engine::Key changes the expected
    // strings.
    calls.push_back(fmt::format("key {} {}", static_cast<int>(key), down ? "down" : "up"));
  }
  // Not recorded in `calls`, so holding the stick leaves no entry in the lists the tests compare.
  // They look at `held` instead.
  void HoldJoystick(glm::vec2 axes) override { held = axes; }
  void ReleaseJoystick() override {
    held.reset();
    calls.push_back("release");
  }
  void Screenshot(const std::filesystem::path& file) override {
    calls.push_back("screenshot " + file.string());
  }
  void SetNetwork(bool on) override { calls.push_back(on ? "network on" : "network off"); }
  void ShowBanner(bool shown) override { calls.push_back(shown ? "banner on" : "banner off"); }
  // The attempt is recorded even when it fails. An empty string means success; other text is the
  // reason that the player puts in its error line.
  std::string Tap(std::string_view path) override {
    calls.push_back("tap " + std::string(path));
    return path == "Missing/Button" ? "there is no such object" : "";
  }
  // On failure the reason is returned and `point` is left untouched. The fixed point for the other
  // paths lets a test work out where a drag must end.
  std::string ScreenPointOf(std::string_view path, glm::vec2& point) override {
    if (path == "Hidden/Card") return "the object is inactive";
    point = {100.0f, 200.0f};
    return {};
  }
  std::optional<glm::vec2> CrowdPosition() override { return crowd; }
  std::optional<glm::vec2> ObjectPosition(std::string_view name) override {
    auto it = objects.find(std::string(name));
    if (it == objects.end()) return std::nullopt;
    return it->second;
  }

  // One frame of the game: a held joystick moves the marker unless walls stop it
  void Frame(float seconds) {
    // Nothing moves without a crowd, without a held stick or while blocked. The axes map directly
    // to the marker's two coordinates.
    if (crowd && held && !blocked) *crowd += *held * kSpeed * seconds;
  }

  std::vector<std::string> calls;
  // Empty means released, which differs from a stick held at (0, 0).
  std::optional<glm::vec2> held;
  // Empty stands for no level being loaded; a test that steers must set it first.
  std::optional<glm::vec2> crowd;
  bool blocked = false;
  std::map<std::string, glm::vec2> objects;
};

class ScriptPlayerTest : public ::testing::Test {
 protected:
  // The returned player acts on the fixture's game_, so several players made in one test share its
  // recorded calls and joystick state.
  ScriptPlayer Player(std::string_view text) {
    ScriptParseResult result = ParseScript(text, "test.script");
    EXPECT_TRUE(result.errors.empty());
    return ScriptPlayer(result.commands, game_, "test.script");
  }

  // Plays frames of 1/60 s until the script ends or the game time reaches `until`; returns the
  // game time it stopped at
  double Play(ScriptPlayer& player, double until = 60.0) {
    // Stepping before the first frame lets commands that need no time run at once. When Play is
    // called a second time, it repeats the step at the time already reached.
    player.Step(time_);
    // The small allowance absorbs the rounding of many added 1/60 s steps, which could otherwise
    // add one frame past `until`.
    while (!player.Finished() && time_ + 1e-9 < until) {
      // The game moves first and the player looks afterwards, so an arrival is noticed in the
      // frame in which it happens.
      game_.Frame(1.0f / 60.0f);
      time_ += 1.0 / 60.0;
      player.Step(time_);
    }
    return time_;
  }

  void Reset() {
    // Assigns into the same object instead of replacing it, so the calls_ reference stays valid.
    game_ = FakeGame();
    time_ = 0.0;
  }

  FakeGame game_;
  double time_ = 0.0;
  // Must be declared after game_, since members are initialised in declaration order and this
  // refers into it.
  std::vector<std::string>& calls_ = game_.calls;
};

TEST_F(ScriptPlayerTest, WaitHoldsTheNextCommandUntilItsTimeHasPassed) {
  ScriptPlayer player = Player("wait 1.5\npause");
  // This first step is what starts the wait; its 1.5 s count from here.
  player.Step(0.0);
  player.Step(1.0);
  EXPECT_TRUE(calls_.empty());
  EXPECT_FALSE(player.Finished());
  // Reaching the due time exactly is enough, and the pause runs in this same step.
  player.Step(1.5);
  EXPECT_EQ(calls_, std::vector<std::string>{"pause"});
  EXPECT_TRUE(player.Finished());
}

TEST_F(ScriptPlayerTest, WaitStartsWhenItIsReached) {
  ScriptPlayer player = Player("pause\nwait 1\nresume\nwait 1\nquit");
  // Starting at 10 s shows that a wait is measured from the time it is reached and not from zero.
  player.Step(10.0);
  EXPECT_EQ(calls_, std::vector<std::string>{"pause"});
  player.Step(10.9);
  EXPECT_EQ(calls_.size(), 1u);
  // Late by 0.4 s: the second wait counts from here, not from when the first one was due
  player.Step(11.4);
  EXPECT_EQ(calls_, (std::vector<std::string>{"pause", "resume"}));
  // The first wait was due at 11.0. If the second counted from there it would end now, at 12.0;
  // counted from 11.4 it ends at 12.4.
  player.Step(12.0);
  EXPECT_EQ(calls_.size(), 2u);
  player.Step(12.4);
  EXPECT_EQ(calls_, (std::vector<std::string>{"pause", "resume", "quit"}));
}

TEST_F(ScriptPlayerTest, WaitZeroLetsTheNextCommandRunInTheSameStep) {
  // The closing wait of 0 must not need another step before the script counts as finished.
  ScriptPlayer player = Player("pause\nwait 0\nresume\nwait 0");
  player.Step(3.0);
  EXPECT_EQ(calls_, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_TRUE(player.Finished());
}

TEST_F(ScriptPlayerTest, QuitStopsEverythingAfterIt) {
  ScriptPlayer player = Player("pause\nquit\nresume\nquit");
  player.Step(0.0);
  // A much later step must still add nothing: the quit ends the script and does not merely delay
  // the rest.
  player.Step(100.0);
  EXPECT_EQ(calls_, (std::vector<std::string>{"pause", "quit"}));
  EXPECT_TRUE(player.Finished());
}

TEST_F(ScriptPlayerTest, WaitIsNotHeldBackByFrameTimeRounding) {
  ScriptPlayer player = Player("wait 1.5\npause");
  double gameTime = 0;
  int frames = 0;
  player.Step(gameTime);
  // The cap on frames ends the loop if the pause does not come, so the test fails instead of
  // hanging.
  while (calls_.empty() && frames < 200) {
    gameTime += 1.0 / 60.0;
    ++frames;
    player.Step(gameTime);
  }
  // 1.5 s at 60 frames a second is 90 frames. Adding 1/60 ninety times may end a hair below 1.5,
  // and an exact comparison would then take a 91st frame.
  EXPECT_EQ(frames, 90);
}

TEST(ScriptPlayer, EmptyScriptsAndDefaultActionsAreFine) {
  // The base class can be used as it is, so an implementer needs to override just the actions it
  // supports.
  ScriptActions nothing;
  ScriptPlayer empty({}, nothing, "x");
  // With no commands the player is finished before its first step.
  EXPECT_TRUE(empty.Finished());
  ScriptPlayer noActions(
      ParseScript("pause\nresume\npointer down 1 2\njoystick 1 0\nquit", "x").commands, nothing,
      "x");
  noActions.Step(0.0);
  EXPECT_TRUE(noActions.Finished());
}

TEST_F(ScriptPlayerTest, InputCommandsReachTheGameInOrder) {
  ScriptPlayer player = Player(
      "pointer down 270 700\npointer move 280 690\npointer up\nkey a\nkeyup A\n"
      "joystick 0.5 -1\nscreenshot shot.png");
  player.Step(0.0);
  // "pointer up" carries no coordinates in the script, so the player repeats the last position,
  // 280 690. The joystick command is absent from the list because the fake game keeps it in
  // `held`.
  EXPECT_EQ(calls_, (std::vector<std::string>{"pointer down 270 700", "pointer move 280 690",
                                              "pointer up 280 690", "key 1 down", "key 1 up",
                                              "screenshot shot.png"}));
  EXPECT_EQ(game_.held, glm::vec2(0.5f, -1.0f));
  // The stick is still held after the first script has ended; it takes a release, here from a
  // second player on the same game, to let it go.
  ScriptPlayer release = Player("release");
  release.Step(0.0);
  EXPECT_FALSE(game_.held);
}

TEST_F(ScriptPlayerTest, NetworkAndBannerSwitchesReachTheGame) {
  ScriptPlayer player = Player("network off\nbanner on\nnetwork on\nbanner off");
  player.Step(0.0);
  EXPECT_EQ(calls_,
            (std::vector<std::string>{"network off", "banner on", "network on", "banner off"}));
}

TEST_F(ScriptPlayerTest, TapsReachTheGameAndAFailedOneIsAnErrorLineThatGoesOn) {
  engine::LogCapture log;
  ScriptPlayer player = Player("tap MainPanel/Play\ntap Missing/Button\nquit");
  Play(player);
  // The quit after the failed tap shows that such an error does not end the script.
  EXPECT_EQ(calls_, (std::vector<std::string>{"tap MainPanel/Play", "tap Missing/Button", "quit"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "test.script:2: tap Missing/Button: there is no such object"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(ScriptPlayerTest, ObjectPressesLandWhereTheObjectIsSeenAndDragFromThere) {
  engine::LogCapture log;
  ScriptPlayer player = Player(
      "press-object Reader/Card\ndrag-by 0 120\ndrag-by 5 -20\nrelease-object\n"
      "tap-object Hidden/Card\ntap-object Panel/Button1\npointer move 1 2\nquit");
  Play(player);
  // The press lands at (100, 200). Drags add up from the last position: (0, 120) gives (100, 320),
  // then (5, -20) gives (105, 300), where the release happens. The hidden card produces no pointer
  // event at all, and tap-object is a press and a release at the same point.
  EXPECT_EQ(calls_, (std::vector<std::string>{"pointer down 100 200", "pointer move 100 320",
                                              "pointer move 105 300", "pointer up 105 300",
                                              "pointer down 100 200", "pointer up 100 200",
                                              "pointer move 1 2", "quit"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "test.script:5: tap-object Hidden/Card: the object is inactive"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(ScriptPlayerTest, GotoSteersAtFullDeflectionUntilCloseThenReleases) {
  struct Case {
    std::string script;
    glm::vec2 start;
    glm::vec2 target;
    glm::vec2 firstDeflection;
  };
  // The expected deflection is the direction to the target scaled to length 1: (3, 4) is 5 away,
  // giving (0.6, 0.8), and from (1, 1) to (1, -9) it is (0, -1).
  const Case cases[] = {
      {"goto 3 4\npause", {0, 0}, {3, 4}, {0.6f, 0.8f}},
      {"goto -6 -8\npause", {0, 0}, {-6, -8}, {-0.6f, -0.8f}},
      // Only just out of reach: still full deflection, not a nudge
      {"goto 0.6 0\npause", {0, 0}, {0.6f, 0}, {1, 0}},
      {"goto-object Crewmate2\npause", {1, 1}, {1, -9}, {0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Reset();
    game_.crowd = c.start;
    // The second object makes sure that the goto picks its target by name and does not take the
    // first one it finds.
    game_.objects = {{"Crewmate1", {5, 5}}, {"Crewmate2", {1, -9}}};
    ScriptPlayer player = Player(c.script);
    engine::LogCapture log;
    player.Step(0.0);
    // Must stop the test if no stick is held, because the next lines read through the optional.
    ASSERT_TRUE(game_.held);
    EXPECT_NEAR(game_.held->x, c.firstDeflection.x, 1e-5);
    EXPECT_NEAR(game_.held->y, c.firstDeflection.y, 1e-5);
    EXPECT_TRUE(calls_.empty()) << "the pause must wait for the goto";
    Play(player);
    EXPECT_LE(glm::distance(*game_.crowd, c.target), ScriptPlayer::kArrivalDistance);
    EXPECT_FALSE(game_.held);
    // The release has to come before the pause, or the crowd would go on being steered while later
    // commands run.
    EXPECT_EQ(calls_, (std::vector<std::string>{"release", "pause"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  }
}

TEST_F(ScriptPlayerTest, GotoThatIsAlreadyThereLetsTheNextCommandRunInTheSameStep) {
  // The marker is 0.3 from the target, which is within the arrival distance.
  game_.crowd = glm::vec2(2.0f, 2.3f);
  ScriptPlayer player = Player("goto 2 2\npause");
  player.Step(0.0);
  // The release is sent even though this goto did not hold the stick, so it also lets go of one
  // held by an earlier command.
  EXPECT_EQ(calls_, (std::vector<std::string>{"release", "pause"}));
  EXPECT_TRUE(player.Finished());
}

TEST_F(ScriptPlayerTest, GotoObjectHeadsWhereTheObjectWasWhenItStarted) {
  game_.crowd = glm::vec2(0.0f);
  game_.objects = {{"Crewmate1", {0, 10}}};
  ScriptPlayer player = Player("goto-object Crewmate1");
  player.Step(0.0);
  // The object moves away after the goto has begun. A player that followed it would end near (10,
  // 10) and fail the distance check below.
  game_.objects["Crewmate1"] = {10, 10};
  Play(player);
  EXPECT_LE(glm::distance(*game_.crowd, glm::vec2(0, 10)), ScriptPlayer::kArrivalDistance);
}

TEST_F(ScriptPlayerTest, GotoGivesUpAtItsTimeoutWithAnErrorAndGoesOn) {
  struct Case {
    std::string script;
    bool hasLevel;
    double timeout;
    std::string error;
  };
  // The line number is that of the goto itself, after the wait in the first case. For goto-object
  // the message gives the position looked up at the start, (4, 5), and not the object's name.
  const Case cases[] = {
      {"wait 1\ngoto 10 0 1.5\npause", true, 1.5,
       "test.script:2: goto did not arrive at (10, 0) within 1.5 s"},
      {"goto -2.5 7\npause", true, kDefaultGotoTimeout,
       "test.script:1: goto did not arrive at (-2.5, 7) within 20 s"},
      {"goto-object Crewmate1 3\npause", true, 3,
       "test.script:1: goto did not arrive at (4, 5) within 3 s"},
      // No level: nothing to steer, the time still runs out
      {"goto 1 1 2\npause", false, 2, "test.script:1: goto did not arrive at (1, 1) within 2 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Reset();
    // With walls stopping the marker the goto cannot arrive, so the timeout is what ends it.
    game_.blocked = true;
    if (c.hasLevel) game_.crowd = glm::vec2(0.0f);
    game_.objects = {{"Crewmate1", {4, 5}}};
    ScriptPlayer player = Player(c.script);
    engine::LogCapture log;
    // The timeout counts from when the goto is reached, so the leading wait moves its end from 1.5
    // s to 2.5 s.
    const double start = c.script.starts_with("wait 1") ? 1.0 : 0.0;
    // Stops about three frames before the timeout, to show that the goto has not given up early.
    Play(player, start + c.timeout - 0.05);
    EXPECT_FALSE(player.Finished());
    EXPECT_TRUE(calls_.empty());
    // Without a level there is no direction to steer in, so the stick must stay untouched.
    EXPECT_EQ(game_.held.has_value(), c.hasLevel);
    // Carries on from the time already reached. The default end of 60 s leaves room for the
    // longest timeout in the table, 20 s.
    double end = Play(player);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
    EXPECT_EQ(calls_, (std::vector<std::string>{"release", "pause"}));
    // Steps come once a frame, so the end may be up to one frame away from the exact timeout.
    EXPECT_NEAR(end, start + c.timeout, 1.0 / 60.0 + 1e-9);
  }
}

TEST_F(ScriptPlayerTest, GotoObjectWithoutSuchAnObjectFailsAtOnceAndGoesOn) {
  game_.crowd = glm::vec2(0.0f);
  game_.objects = {{"Crewmate1", {4, 5}}};
  ScriptPlayer player = Player("wait 0.5\ngoto-object Crewmate9\npause");
  engine::LogCapture log;
  player.Step(0.0);
  // A single step at 0.5 s ends the wait, reports the missing object and runs the pause; there is
  // no timeout to sit out, since no target was found.
  player.Step(0.5);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "test.script:2: goto-object found no object named 'Crewmate9' in the "
                           "level"));
  // The release is sent on this path as well, so a goto lets go of the stick whether it arrives,
  // times out or finds no object.
  EXPECT_EQ(calls_, (std::vector<std::string>{"release", "pause"}));
  EXPECT_TRUE(player.Finished());
}

}  // namespace
}  // namespace app
