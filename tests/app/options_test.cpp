/*
 * Runs app::ParseOptions on made-up command lines and checks what comes back: options or none, the
 * exit code it sets and the text it prints. A helper supplies the program name and captures
 * standard error, so most tests list only the arguments they are about. No options come back both
 * for a bad command line and for --help, and the exit code tells the two apart.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Parsed {
  bool ok;
  int exitCode;
  std::string errors;
};

Parsed Parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "crew-escape");
  // Not 0, so a --help that left the exit code unset would fail its test.
  int exitCode = -1;
  ::testing::internal::CaptureStderr();
  auto options = app::ParseOptions(static_cast<int>(arguments.size()), arguments.data(), exitCode);
  return {options.has_value(), exitCode, ::testing::internal::GetCapturedStderr()};
}

TEST(OptionsTest, EveryBadOptionOrValueExitsWithOneCodeAndOneLineNamingIt) {
  struct Case {
    std::vector<const char*> arguments;
    // In the one line printed
    const char* names;
  };
  // The frame count is tried on both sides of its limit: 10000001 is refused here, and 10000000 is
  // accepted in the next test. The long row of nines does not fit in 64 bits.
  const Case cases[] = {
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "-5"}, "--frames"},
      {{"--frames", "10000001"}, "--frames"},
      {{"--frames", "99999999999999999999999"}, "--frames"},
      {{"--frames", "many"}, "--frames"},
      {{"--frames"}, "--frames"},
      {{"--level", "0"}, "--level"},
      {{"--level", "x"}, "--level"},
      {{"--seed", "-1x"}, "--seed"},
      {{"--log-level", "loud"}, "--log-level"},
      {{"--content-dir", "/no/such/folder"}, "--content-dir"},
      {{"--script", "/no/such/file.script"}, "--script"},
      {{"--jump"}, "--jump"},
      {{"stray"}, "stray"},
      {{"--check-level", "a.json", "--level-file", "b.json"}, "--check-level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    Parsed parsed = Parse(c.arguments);
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.exitCode, app::kBadCommandLine);
    EXPECT_EQ(std::count(parsed.errors.begin(), parsed.errors.end(), '\n'), 1) << parsed.errors;
    EXPECT_NE(parsed.errors.find(c.names), std::string::npos) << parsed.errors;
  }
}

TEST(OptionsTest, GoodValuesAndHelpDoNotFail) {
  Parsed frames = Parse({"--frames", "10000000", "--headless", "--seed", "7"});
  EXPECT_TRUE(frames.ok);
  EXPECT_EQ(frames.errors, "");
  ::testing::internal::CaptureStdout();
  Parsed help = Parse({"--help"});
  const std::string text = ::testing::internal::GetCapturedStdout();
  EXPECT_FALSE(help.ok);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(text.find("--frames"), std::string::npos);
}

TEST(OptionsTest, DebugOpensTheDebugPanelOnlyWhenGiven) {
  for (bool given : {false, true}) {
    // Builds the whole command line itself, program name first, because Parse throws the options
    // away and keeps only whether there were any.
    std::vector<const char*> arguments{"crew-escape", "--headless"};
    if (given) arguments.push_back("--debug");
    int exitCode = -1;
    auto options =
        app::ParseOptions(static_cast<int>(arguments.size()), arguments.data(), exitCode);
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->debug, given);
  }
}

}  // namespace
