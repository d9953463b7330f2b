// Tests for --check-level: every kind of problem in a small level of its own, named by its file
// and object with the exit code it gives, a level with none, and every shipped level.
#include "app/level_check/level_checker.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/level_check/check_level_command.h"
#include "app/options.h"
#include "composition/register_game.h"
#include "engine/scene/template.h"
#include "engine/world.h"
#include "vocabulary/level_data.h"

namespace {

// The small levels written for these tests. They are kept apart from the shipped content, which
// Check still passes as the content folder.
const std::filesystem::path kFixtures =
    std::filesystem::path(CREW_ESCAPE_TEST_CONTENT_DIR) / "app" / "level_check";

// What one run of the check gave: its exit code and its output split into lines without their
// newlines. The last line is the summary, and the lines before it are the problems.
struct Checked {
  int exitCode;
  std::vector<std::string> lines;
};

// Runs the --check-level command inside the test process. RunLevelCheck writes to the FILE it is
// handed, so a temporary file stands in for standard output and is read back afterwards. The file
// goes away when `out` closes it.
Checked Check(const std::filesystem::path& file) {
  app::Options options;
  options.contentDir = CREW_ESCAPE_CONTENT_DIR;
  options.checkLevelFile = file;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), std::fclose);
  const int exitCode = app::RunLevelCheck(options, out.get());
  // The write left the position at the end of the file, so reading from there would find nothing.
  // C also asks for a repositioning or a flush between writing to a stream and reading from it.
  std::rewind(out.get());
  std::string text;
  char buffer[512];
  while (size_t count = std::fread(buffer, 1, sizeof buffer, out.get())) text.append(buffer, count);
  Checked checked{exitCode, {}};
  std::istringstream lines(text);
  // A newline at the very end of the text adds no empty line here, so the summary stays the last
  // element.
  for (std::string line; std::getline(lines, line);) checked.lines.push_back(line);
  return checked;
}

// Each fixture goes through the whole command, and its problem lines are compared without regard
// to order. Lines are matched by their start, so a message may go on after the words listed here.
TEST(LevelCheckerTest, EachKindOfProblemIsReportedOnceNamingItsFileAndObject) {
  struct Case {
    const char* level;
    int exitCode;
    // After "error: FILE: LEVEL/" or "warning: FILE: LEVEL/", the start of each line
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
  };
  // Errors alone decide the exit code: CheckWarnings has four warnings and still exits with 0,
  // while one error in CheckShipWalledOff gives 1. A level with several faults of one kind lists
  // each object, as CheckInsideWalls does with a crewmate, a weapon and a plate in three different
  // colliders.
  const Case cases[] = {
      {"CheckClean", 0, {}, {}},
      {"CheckShipWalledOff",
       1,
       {"Spaceship (FinishTrigger): cannot be reached from the crowd's start"},
       {}},
      {"CheckCrewWalledOff",
       1,
       {"Crewmate2 (CrewmateHandler): cannot be reached from the crowd's start",
        "Knife/Item (WeaponItem): cannot be reached from the crowd's start",
        "TrapPlate (TrapTrigger): cannot be reached from the crowd's start"},
       {}},
      {"CheckInsideWalls",
       1,
       {"Crewmate2 (CrewmateHandler): stands inside the collider of CheckInsideWalls/Pillar",
        "Knife/Item (WeaponItem): stands inside the collider of CheckInsideWalls/WallRight",
        "TrapPlate (TrapTrigger): stands inside the collider of CheckInsideWalls/WallBack"},
       {}},
      {"CheckStartInWall",
       1,
       {"Crowd (CrowdController): the crowd's start stands inside the collider of "
        "CheckStartInWall/WallBack"},
       {}},
      {"CheckWiredToNothing",
       1,
       {"Door (DoorTrigger): has no BasicZone", "NoGates (LaserTrigger): switches no gate",
        "EmptyEntry (LaserTrigger): Doors[0] names no gate", "NoTraps (TrapTrigger): moves no trap",
        "Gate (DoorLaser): no plate switches it", "Trap (TrapObject): no plate moves it"},
       {}},
      {"CheckWiredToMissing",
       1,
       {"GatePlate: LaserTrigger.Doors[0]: there is no object at 'Gaet'",
        "TrapPlate: TrapTrigger.ListTrapObject[0]: there is no object at 'Spikes'"},
       {}},
      {"CheckGuardSeesStart",
       1,
       {"Watcher (ImposterHandler): its view cone covers the crowd's start",
        "Sweeper (ImposterHandler): its view cone covers the crowd's start as it sweeps"},
       {}},
      {"CheckUnderHud",
       1,
       {"Crewmate2 (CrewmateHandler): is under the HUD's top strip (Canvas/Hud/BarRoom)",
        "Knife/Item (WeaponItem): is under the HUD's top strip (Canvas/Hud/BarCoin)",
        "TrapPlate (TrapTrigger): is under the HUD's top strip (Canvas/Hud/BarRoom)",
        "Guard (ImposterHandler): is under the HUD's top strip (Canvas/Hud/BarRoom)"},
       {}},
      {"CheckWarnings",
       0,
       {},
       {"Uncounted (CrewmateHandler): is not in the LevelController's Crewmates",
        "Watched (CrewmateHandler): stands in the view cone of CheckWarnings/Warden",
        "Nearby (CrewmateHandler): stands within 1 unit of the view cone of CheckWarnings/Warden",
        "DeadEnd (TrapTrigger): can be reached only through a guard's view cone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const std::filesystem::path file = kFixtures / (std::string(c.level) + ".json");
    const Checked checked = Check(file);
    EXPECT_EQ(checked.exitCode, c.exitCode);
    // Puts back the part of each line that the table leaves out. For CheckShipWalledOff the result
    // is "error: ", the file's path, ": CheckShipWalledOff/" and then "Spaceship (FinishTrigger):
    // cannot be reached from the crowd's start".
    std::vector<std::string> expected;
    for (const std::string& error : c.errors) {
      expected.push_back("error: " + file.string() + ": " + c.level + "/" + error);
    }
    for (const std::string& warning : c.warnings) {
      expected.push_back("warning: " + file.string() + ": " + c.level + "/" + warning);
    }
    // Stops this test when nothing was printed, because taking the end minus one of an empty list
    // below would be undefined.
    ASSERT_FALSE(checked.lines.empty());
    const std::vector<std::string> found(checked.lines.begin(), checked.lines.end() - 1);
    // The count and the search work together: an unexpected extra line fails the count, and a
    // missing or reworded one fails the search.
    EXPECT_EQ(found.size(), expected.size()) << ::testing::PrintToString(found);
    for (const std::string& line : expected) {
      EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                              [&line](const std::string& f) { return f.starts_with(line); }))
          << line << "\nnot in " << ::testing::PrintToString(found);
    }
    // The summary must agree with the table in number and in plural: CheckInsideWalls ends in "3
    // errors, 0 warnings", CheckShipWalledOff in "1 error, 0 warnings".
    EXPECT_EQ(checked.lines.back(),
              fmt::format("{}: {} error{}, {} warning{}", file.string(), c.errors.size(),
                          c.errors.size() == 1 ? "" : "s", c.warnings.size(),
                          c.warnings.size() == 1 ? "" : "s"));
  }
}

// Found by the checker and left for the levels' redo, which moves them into view: each is under
// the HUD's top strip as play starts. A line here that the checker no longer finds fails too, so
// the list shrinks as the levels are fixed.
const std::map<std::string, std::vector<std::string>> kKnownShippedErrors = {
    {"Level1", {"Level1/Crewmate2 (CrewmateHandler): is under the HUD's top strip"}},
    {"Level6",
     {"Level6/Knife/Item (WeaponItem): is under the HUD's top strip",
      "Level6/Bazooka/Item (WeaponItem): is under the HUD's top strip"}},
    {"Level8", {"Level8/Crewmate4 (CrewmateHandler): is under the HUD's top strip"}},
    {"Level9", {"Level9/PlateA (LaserTrigger): is under the HUD's top strip"}},
    {"Level10", {"Level10/PlateRow (TrapTrigger): is under the HUD's top strip"}},
};

// Calls CheckLevel directly on each template in LevelData, so it looks at the report's entries and
// not at printed lines or an exit code. One world serves all the levels.
TEST(LevelCheckerTest, EveryShippedLevelHasNoErrorButTheKnownOnes) {
  engine::WorldSettings settings;
  settings.contentDir = CREW_ESCAPE_CONTENT_DIR;
  engine::World world(settings);
  RegisterGame(world);
  const LevelData* levels = world.resources().Load<LevelData>("LevelData");
  ASSERT_TRUE(levels);
  // A floor on the number of levels, without which an empty or shortened list would pass with
  // little or nothing checked.
  ASSERT_GE(levels->Levels.size(), 11u);
  for (const engine::Template* level : levels->Levels) {
    ASSERT_TRUE(level);
    SCOPED_TRACE(level->name());
    const app::LevelReport report = app::CheckLevel(world, *level);
    // The map's keys are template names, so renaming a level's template without its key here makes
    // its known errors count as new ones.
    const auto known = kKnownShippedErrors.find(level->name());
    const std::vector<std::string> expected =
        known == kKnownShippedErrors.end() ? std::vector<std::string>{} : known->second;
    std::vector<std::string> errors;
    for (const app::LevelReport::Line& line : report.lines()) {
      // Shipped levels may have no warnings either, and kKnownShippedErrors has no place for an
      // exception to that.
      EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;
      if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    }
    // Catches errors beyond the known ones. Level6 must have exactly two, and a level missing from
    // the map must have none.
    EXPECT_EQ(errors.size(), expected.size()) << ::testing::PrintToString(errors);
    for (const std::string& error : expected) {
      EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&error](const std::string& line) {
        // The entry is looked for anywhere in the line, since other text comes before it. The
        // leading ": " ties the match to the start of the object's path.
        return line.find(": " + error) != std::string::npos;
      })) << error;
    }
  }
}

}  // namespace
