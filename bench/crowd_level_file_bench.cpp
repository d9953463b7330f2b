// The simulation's frame on bench/web/CrowdLevel.json (100 crewmates, 20 imposters) after
// bench/web/crowd.script gathered the crowd: the native side of the browser's figure
// (tests/web/browser_bench.py steps the same level the same way in the page).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game_runner.h"
#include "core/events/event_manager.h"
#include "engine/base/log.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBench = fs::path(CREW_ESCAPE_CONTENT_DIR).parent_path() / "bench" / "web";

// The script up to its last line, the long wait the page measures in, then a quit
std::string GatheringScript() {
  std::ifstream file(kBench / "crowd.script");
  std::stringstream text;
  text << file.rdbuf();
  std::string script = text.str();
  script.erase(script.find_last_of('\n', script.size() - 2) + 1);
  return script + "quit\n";
}

void BM_CrowdLevelFileFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  Orvane::Core::Runtime::EventManager::EventManager::Instance().Clear();
  const fs::path folder =
      fs::temp_directory_path() / ("crew-escape-crowd-bench-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "run.script") << GatheringScript();
  app::Options options;
  options.headless = true;
  options.dataDir = folder / "data";
  options.contentDir = CREW_ESCAPE_CONTENT_DIR;
  options.scriptFile = folder / "run.script";
  options.levelFile = kBench / "CrowdLevel.json";
  {
    app::GameRunner runner(options);
    if (!runner.Start() || runner.Run() != 0) {
      state.SkipWithError("the script did not play");
    } else {
      for (auto _ : state) runner.world().Step(1.0f / 60.0f, false);
    }
  }
  engine::Log::SetConsoleEnabled(true);
  fs::remove_all(folder);
}
BENCHMARK(BM_CrowdLevelFileFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
