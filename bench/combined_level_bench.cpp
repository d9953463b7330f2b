// One headless frame of level 11, the level with a door, a laser gate and a guard: played by
// script up to the door with its button panel open over the level, and up to the guard with
// no mini-game open.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_runner.h"
#include "core/events/event_manager.h"
#include "engine/base/log.h"

namespace {

namespace fs = std::filesystem;

// The process id keeps benchmarks running at the same time out of each other's folder, which
// PlayThenStep deletes whole.
const fs::path kFolder =
    fs::temp_directory_path() / ("crew-escape-combined-bench-" + std::to_string(::getpid()));

// The leg both cases share. It has no quit of its own, so that kIntoTheDoor can follow it;
// PlayThenStep adds the quit.
constexpr const char* kToTheGuard =
    "tap MainPanel/Play\n"
    "goto-object Crewmate1\n"
    "goto-object Crewmate2\n"
    "goto-object Plate\n"
    "wait 0.5\n"
    "goto 5 -14\n"
    "goto 5 -6\n"
    "goto-object Crewmate3\n"
    "goto-object Crewmate4\n"
    "goto 0 -3\n"
    "wait 3\n";

// Continues from where kToTheGuard ends: full deflection upwards for 1.5 seconds, then a release
// so that the stick is not still held at the quit.
constexpr const char* kIntoTheDoor =
    "goto 0 3\n"
    "joystick 0 1\n"
    "wait 1.5\n"
    "release\n";

// A plain text search, so it matches only when the log has no space around the colon. A file that
// cannot be opened yields no lines and counts as not seen.
bool EventSeen(const fs::path& events, const std::string& name) {
  std::ifstream file(events);
  for (std::string line; std::getline(file, line);) {
    if (line.find("\"event\":\"" + name + "\"") != std::string::npos) return true;
  }
  return false;
}

// Plays the script once untimed, then times single steps of the world it leaves behind. The
// library may call this several times while it settles the iteration count, so each call starts
// from an empty folder.
void PlayThenStep(benchmark::State& state, const std::string& script, bool miniGameOpen) {
  engine::Log::SetConsoleEnabled(false);
  // The event manager is one instance for the whole process, so anything registered by an earlier
  // run would otherwise carry over.
  Orvane::Core::Runtime::EventManager::EventManager::Instance().Clear();
  fs::remove_all(kFolder);
  fs::create_directories(kFolder);
  // The temporary stream closes at the end of this statement, so the script is completely written
  // before the runner starts.
  std::ofstream(kFolder / "run.script") << script << "quit\n";
  app::Options options;
  options.headless = true;
  options.level = 11;
  options.dataDir = kFolder / "data";
  options.contentDir = CREW_ESCAPE_CONTENT_DIR;
  options.eventsFile = kFolder / "events.jsonl";
  options.scriptFile = kFolder / "run.script";
  {
    // The inner block destroys the runner before its folder is removed and console logging is
    // switched back on.
    app::GameRunner runner(options);
    if (!runner.Start() || runner.Run() != 0) {
      state.SkipWithError("the script did not play");
    } else if (EventSeen(options.eventsFile, "minigame_opened") != miniGameOpen) {
      state.SkipWithError(miniGameOpen ? "the mini-game did not open" : "a mini-game opened");
    } else {
      for (auto _ : state) runner.world().Step(1.0f / 60.0f);
    }
  }
  engine::Log::SetConsoleEnabled(true);
  fs::remove_all(kFolder);
}

void BM_CombinedLevelFrame_MiniGameOpen(benchmark::State& state) {
  PlayThenStep(state, std::string(kToTheGuard) + kIntoTheDoor, true);
}
BENCHMARK(BM_CombinedLevelFrame_MiniGameOpen)->Unit(benchmark::kMicrosecond);

void BM_CombinedLevelFrame_MiniGameClosed(benchmark::State& state) {
  PlayThenStep(state, kToTheGuard, false);
}
BENCHMARK(BM_CombinedLevelFrame_MiniGameClosed)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
