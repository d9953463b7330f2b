/*
 * Builds a world with the game registered in it, loads one level file there and reports what is
 * wrong with it. Problems logged during the load and those found by the checks end up in one
 * report, which is printed before the exit code is chosen.
 */
#include "app/level_check/check_level_command.h"

#include <fmt/format.h>

#include <string>

#include "app/level_check/level_checker.h"
#include "app/level_file.h"
#include "app/options.h"
#include "composition/register_game.h"
#include "engine/base/log.h"
#include "engine/scene/template.h"
#include "engine/world.h"

namespace app {
namespace {

// Zero takes the plural too: "0 errors", "1 error", "2 errors".
std::string Count(int count, const char* what) {
  return fmt::format("{} {}{}", count, what, count == 1 ? "" : "s");
}

void Print(const LevelReport& report, const std::string& file, std::FILE* out) {
  for (const LevelReport::Line& line : report.lines()) {
    fmt::print(out, "{}: {}\n", line.level == engine::LogLevel::Error ? "error" : "warning",
               line.text);
  }
  fmt::print(out, "{}: {}, {}\n", file, Count(report.errors(), "error"),
             Count(report.warnings(), "warning"));
}

}  // namespace

int RunLevelCheck(const Options& options, std::FILE* out) {
  engine::WorldSettings settings;
  settings.contentDir = options.contentDir;
  engine::World world(settings);
  RegisterGame(world);
  LevelReport report;
  const engine::Template* level = nullptr;
  {
    // The capture lasts for the load alone; the report takes its messages before the block ends.
    engine::LogCapture log;
    level = LoadLevelFile(world, options.checkLevelFile);
    report.Take(log);
  }
  if (level) report.Append(CheckLevel(world, *level));
  // Named as the lines name it
  Print(report, level ? level->file().string() : options.checkLevelFile.string(), out);
  // A level that did not load fails the check even if no error was logged.
  return report.errors() > 0 || !level ? 1 : 0;
}

}  // namespace app
