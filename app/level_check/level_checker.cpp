/*
 * Builds the level asleep under a log capture, turns what was logged into report lines, then runs
 * the wiring and place checks on the parts found in the build. A missing root or LevelController
 * ends it early, and a missing crowd skips the place checks.
 */
#include "app/level_check/level_checker.h"

#include <string>

#include "actors/level_controller.h"
#include "app/asleep_build.h"
#include "app/level_check/level_parts.h"
#include "app/level_check/place_checks.h"
#include "app/level_check/wiring_rules.h"
#include "app/level_file.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template.h"

namespace app {

LevelReport CheckLevel(engine::World& world, const engine::Template& level) {
  LevelReport report;
  engine::LogCapture log;
  // `parts` below points into this build, so it has to stand until the checks are done; the report
  // keeps only text and can outlive it.
  const AsleepBuild built(world, level);
  report.Take(log);
  const std::string refusal = LevelRefusal(level.file(), built.root());
  if (!refusal.empty()) report.Add(engine::LogLevel::Error, refusal);
  if (!built.root() || !built.root()->GetComponent<LevelController>()) return report;
  const LevelParts parts = FindLevelParts(*built.root());
  if (parts.ships.empty()) {
    report.Error(*parts.controller,
                 "the level has no spaceship (FinishTrigger), so it cannot be won");
  }
  CheckWiring(parts, report);
  if (parts.crowd) CheckPlaces(world, parts, report);
  report.Take(log);
  return report;
}

}  // namespace app
