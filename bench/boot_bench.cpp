// Wall time from starting the game headless to its main panel: through the boot scene, the
// remote-configuration fetch and the loader's one-second hold (game time, which a headless run
// passes as fast as it can), with no service and with the development service on loopback.
// Beside it, the worst of the runs: the frame that loads the main scene and the longest frame,
// each from the start of one world step to the start of the next (with the service, a frame
// also holds the wait for its download).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "app/game_runner.h"
#include "core/events/event_manager.h"
#include "engine/base/log.h"
#include "tools/services/service_server.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFolder =
    fs::temp_directory_path() / ("crew-escape-boot-bench-" + std::to_string(::getpid()));

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// When each world step began, stamped by a callback that posts itself again for the next one
class FrameClock {
 public:
  explicit FrameClock(engine::World& world) : world_(world) {
    world.scenes().sceneLoaded.Add(this, 0, [this](engine::Scene& scene) {
      if (scene.name == "Main") mainScene_ = starts_.size() - 1;
    });
    Stamp();
  }
  ~FrameClock() { world_.scenes().sceneLoaded.Remove(this, 0); }

  // The frames up to now, the last one ending here
  std::vector<double> Frames() const {
    std::vector<double> frames;
    for (size_t i = 1; i < starts_.size(); ++i) {
      frames.push_back(Milliseconds(starts_[i - 1], starts_[i]));
    }
    frames.push_back(Milliseconds(starts_.back(), Clock::now()));
    return frames;
  }
  // Its index in Frames(), or past the end when the main scene never loaded
  size_t MainSceneFrame() const { return mainScene_; }

 private:
  void Stamp() {
    starts_.push_back(Clock::now());
    world_.Post([this] { Stamp(); });
  }

  engine::World& world_;
  std::vector<Clock::time_point> starts_;
  size_t mainScene_ = static_cast<size_t>(-1);
};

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
  if (!runner.Start()) {
    state.SkipWithError("the game did not start");
    return;
  }
  FrameClock clock(runner.world());
  if (runner.Run() != 0) state.SkipWithError("the game did not boot");
  const std::vector<double> frames = clock.Frames();
  if (clock.MainSceneFrame() >= frames.size()) state.SkipWithError("no main scene was loaded");
  auto worst = [&](const char* name, double ms) {
    state.counters[name] = std::max(static_cast<double>(state.counters[name]), ms);
  };
  worst("main_scene_frame_ms", frames[std::min(clock.MainSceneFrame(), frames.size() - 1)]);
  worst("longest_frame_ms", *std::max_element(frames.begin(), frames.end()));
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
