// Wall time from starting the game headless to its main panel: through the boot scene, the
// remote-configuration fetch and the loader's one-second hold (game time, which a headless run
// passes as fast as it can), with no service and with the development service on loopback.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/game_runner.h"
#include "core/events/event_manager.h"
#include "engine/base/log.h"
#include "tools/services/service_server.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFolder =
    fs::temp_directory_path() / ("crew-escape-boot-bench-" + std::to_string(::getpid()));

// A script starts with the game scene, so quitting at once ends the run at the main panel
void BootOnce(benchmark::State& state, const std::string& remoteConfigUrl,
              const std::string& collectorUrl) {
  // An empty address means no service
  Orvane::Core::Runtime::EventManager::EventManager::Instance().Clear();
  app::Options options;
  options.headless = true;
  options.dataDir = kFolder / "data";
  options.contentDir = CREW_ESCAPE_CONTENT_DIR;
  options.scriptFile = kFolder / "quit.script";
  options.remoteConfigUrl = remoteConfigUrl;
  options.analyticsUrl = collectorUrl;
  app::GameRunner runner(options);
  if (!runner.Start() || runner.Run() != 0) state.SkipWithError("the game did not boot");
  state.counters["game_s"] = runner.world().time().time;
}

void BM_BootToMainPanel_NoService(benchmark::State& state) {
  fs::create_directories(kFolder);
  std::ofstream(kFolder / "quit.script") << "quit\n";
  engine::Log::SetConsoleEnabled(false);
  for (auto _ : state) BootOnce(state, "", "");
  engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_BootToMainPanel_NoService)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BootToMainPanel_LocalService(benchmark::State& state) {
  fs::create_directories(kFolder);
  std::ofstream(kFolder / "quit.script") << "quit\n";
  std::ofstream(kFolder / "remote.json") << R"({"entries": {"interstitial_interval": "45"}})";
  tools::services::ServiceOptions service;
  service.configFile = kFolder / "remote.json";
  service.databaseFile = kFolder / "collected.db";
  service.port = 0;
  tools::services::ServiceServer server(service);
  if (!server.Start()) state.SkipWithError(server.error().c_str());
  engine::Log::SetConsoleEnabled(false);
  for (auto _ : state) BootOnce(state, server.ConfigUrl(), server.CollectUrl());
  engine::Log::SetConsoleEnabled(true);
  server.Stop();
  fs::remove_all(kFolder);
}
BENCHMARK(BM_BootToMainPanel_LocalService)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
