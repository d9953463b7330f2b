// What a player reads when a command goes wrong: the level option's range, and play.sh on a
// machine without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/options.h"

namespace {

// Checks the words and exit codes a player gets from two failures: the option parser is called
// in-process with stderr captured, while play.sh runs as a child process whose output is read
// through a pipe.
TEST(CommandLineMessagesTest, ALevelOutOfRangeSaysWhichLevelsThereAre) {
  // Just below the minimum, negative, not a number, and too large for a 32-bit int.
  for (const char* level : {"0", "-3", "two", "99999999999"}) {
    SCOPED_TRACE(level);
    const char* argv[] = {"crew-escape", "--level", level};
    int exitCode = 0;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app::ParseOptions(3, argv, exitCode));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(exitCode, 0);
    EXPECT_NE(said.find(std::string("the level is a whole number from 1 up, got '") + level + "'"),
              std::string::npos)
        << said;
    EXPECT_LT(said.size(), 200u) << "no 300-digit range: " << said;
  }
  const char* argv[] = {"crew-escape", "--level", "3"};
  int exitCode = 0;
  auto options = app::ParseOptions(3, argv, exitCode);
  // Stops here on failure, before the empty result would be dereferenced.
  ASSERT_TRUE(options);
  EXPECT_EQ(options->level, 3);
}

TEST(CommandLineMessagesTest, PlayWithoutADisplaySaysSoAndHowToPlayAndFails) {
  // Two levels up, then down: /repo/tests/playthrough gives /repo/scripts/play.sh.
  const std::filesystem::path play =
      std::filesystem::path(CREW_ESCAPE_PLAYTHROUGH_DIR).parent_path().parent_path() / "scripts" /
      "play.sh";
  ASSERT_TRUE(std::filesystem::exists(play));
  // Unsets both display variables for the child alone; 2>&1 is needed because popen reads only
  // stdout.
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY bash '" + play.string() + "' --level 2 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  ASSERT_TRUE(pipe);
  std::string said;
  std::array<char, 512> buffer;
  // Reads to the end before closing, so the child cannot block on a full pipe.
  while (size_t count = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
    said.append(buffer.data(), count);
  }
  // Releasing first prevents a second pclose and keeps the exit status, which the deleter would
  // discard.
  const int status = ::pclose(pipe.release());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  for (const char* hint : {"no display was found", "Xvfb :99", "--headless"}) {
    EXPECT_NE(said.find(hint), std::string::npos) << hint << " in:\n" << said;
  }
}

}  // namespace
