// Tests for crew-escape --check-level as a player runs it: no display, no window, no play; the
// report on standard output and the exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct Outcome {
  int exitCode;
  std::string output;
};

Outcome CheckLevel(const std::string& level) {
  const std::filesystem::path file =
      std::filesystem::path(CREW_ESCAPE_TEST_CONTENT_DIR) / "app" / "level_check" / level;
  // Without a display a run that opened a window would fail
  const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") +
                              CREW_ESCAPE_EXECUTABLE + "' --check-level '" + file.string() +
                              "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return {-1, ""};
  Outcome run{-1, ""};
  std::array<char, 512> buffer;
  while (size_t count = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) {
    run.output.append(buffer.data(), count);
  }
  const int status = ::pclose(pipe.release());
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

TEST(CheckLevelCommandTest, ReportsWithoutAWindowAndFailsOnlyOnErrors) {
  struct Case {
    const char* level;
    int exitCode;
    const char* summary;
  };
  const Case cases[] = {
      {"CheckClean.json", 0, "CheckClean.json: 0 errors, 0 warnings\n"},
      {"CheckWarnings.json", 0, "CheckWarnings.json: 0 errors, 4 warnings\n"},
      {"CheckShipWalledOff.json", 1, "CheckShipWalledOff.json: 1 error, 0 warnings\n"},
      {"NoSuchLevel.json", 1, "NoSuchLevel.json: 1 error, 0 warnings\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const Outcome run = CheckLevel(c.level);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_TRUE(run.output.ends_with(c.summary)) << run.output;
  }
}

}  // namespace
