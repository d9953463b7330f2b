// Tests for the --script language: parsing and playing against game time.
#include "app/script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/script_player.h"

namespace app {
namespace {

using Kind = ScriptCommand::Kind;

struct Expected {
  Kind kind;
  double seconds;
  int line;
};

void ExpectCommands(const std::vector<ScriptCommand>& actual,
                    const std::vector<Expected>& expected) {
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
    EXPECT_EQ(result.error, "");
    ExpectCommands(result.commands, c.commands);
  }
}

TEST(ParseScript, BadScriptsStopAtTheFirstError) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"wait 1\n\njump 3\n", "level1.script:3: unknown command 'jump'"},
      {"Wait 1", "level1.script:1: unknown command 'Wait'"},
      {"pause\njump\nfly\n", "level1.script:2: unknown command 'jump'"},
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScriptParseResult result = ParseScript(c.text, "level1.script");
    EXPECT_EQ(result.error, c.error);
    EXPECT_TRUE(result.commands.empty());
  }
}

class LoadScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("script_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path Write(const std::string& name, const std::string& text) {
    std::filesystem::path file = dir_ / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  std::filesystem::path dir_;
};

TEST_F(LoadScriptTest, ReadsTheFileAndNamesItInErrors) {
  ScriptParseResult good = LoadScript(Write("good.script", "wait 1\nquit\n"));
  EXPECT_EQ(good.error, "");
  ExpectCommands(good.commands, {{Kind::Wait, 1, 1}, {Kind::Quit, 0, 2}});

  std::filesystem::path bad = Write("bad.script", "pause\njump\n");
  EXPECT_EQ(LoadScript(bad).error, bad.string() + ":2: unknown command 'jump'");
}

TEST_F(LoadScriptTest, UnreadableFilesAreErrorsNamingThem) {
  std::filesystem::path missing = dir_ / "missing.script";
  EXPECT_EQ(LoadScript(missing).error,
            "Cannot read script '" + missing.string() + "': No such file or directory");
  EXPECT_EQ(LoadScript(dir_).error, "Cannot read script '" + dir_.string() + "': Is a directory");
}

class ScriptPlayerTest : public ::testing::Test {
 protected:
  ScriptPlayer Player(std::string_view text) {
    ScriptParseResult result = ParseScript(text, "test.script");
    EXPECT_EQ(result.error, "");
    return ScriptPlayer(result.commands, {.pause = [this] { calls_.push_back("pause"); },
                                          .resume = [this] { calls_.push_back("resume"); },
                                          .quit = [this] { calls_.push_back("quit"); }});
  }

  std::vector<std::string> calls_;
};

TEST_F(ScriptPlayerTest, WaitHoldsTheNextCommandUntilItsTimeHasPassed) {
  ScriptPlayer player = Player("wait 1.5\npause");
  player.Step(0.0);
  player.Step(1.0);
  EXPECT_TRUE(calls_.empty());
  EXPECT_FALSE(player.Finished());
  player.Step(1.5);
  EXPECT_EQ(calls_, std::vector<std::string>{"pause"});
  EXPECT_TRUE(player.Finished());
}

TEST_F(ScriptPlayerTest, WaitStartsWhenItIsReached) {
  ScriptPlayer player = Player("pause\nwait 1\nresume\nwait 1\nquit");
  player.Step(10.0);
  EXPECT_EQ(calls_, std::vector<std::string>{"pause"});
  player.Step(10.9);
  EXPECT_EQ(calls_.size(), 1u);
  // Late by 0.4 s: the second wait counts from here, not from when the first one was due
  player.Step(11.4);
  EXPECT_EQ(calls_, (std::vector<std::string>{"pause", "resume"}));
  player.Step(12.0);
  EXPECT_EQ(calls_.size(), 2u);
  player.Step(12.4);
  EXPECT_EQ(calls_, (std::vector<std::string>{"pause", "resume", "quit"}));
}

TEST_F(ScriptPlayerTest, WaitZeroLetsTheNextCommandRunInTheSameStep) {
  ScriptPlayer player = Player("pause\nwait 0\nresume\nwait 0");
  player.Step(3.0);
  EXPECT_EQ(calls_, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_TRUE(player.Finished());
}

TEST_F(ScriptPlayerTest, QuitStopsEverythingAfterIt) {
  ScriptPlayer player = Player("pause\nquit\nresume\nquit");
  player.Step(0.0);
  player.Step(100.0);
  EXPECT_EQ(calls_, (std::vector<std::string>{"pause", "quit"}));
  EXPECT_TRUE(player.Finished());
}

TEST_F(ScriptPlayerTest, WaitIsNotHeldBackByFrameTimeRounding) {
  ScriptPlayer player = Player("wait 1.5\npause");
  double gameTime = 0;
  int frames = 0;
  player.Step(gameTime);
  while (calls_.empty() && frames < 200) {
    gameTime += 1.0 / 60.0;
    ++frames;
    player.Step(gameTime);
  }
  EXPECT_EQ(frames, 90);
}

TEST(ScriptPlayer, EmptyActionsAndEmptyScriptsAreFine) {
  ScriptPlayer empty({}, {});
  EXPECT_TRUE(empty.Finished());
  ScriptPlayer noActions(ParseScript("pause\nresume\nquit", "x").commands, {});
  noActions.Step(0.0);
  EXPECT_TRUE(noActions.Finished());
}

}  // namespace
}  // namespace app
