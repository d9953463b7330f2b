// One analytics event with three parameters through both trackers, as the game thread pays for
// it: the fan-out, the SDK calls and the commit of both records to the durable queue.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "composition/register_game.h"
#include "engine/world.h"
#include "sdk/services.h"
#include "services/tracking/tracking_manager.h"

namespace {

using Orvane::Tracking::TrackerType;
using Orvane::Tracking::TrackingManager;

void BM_TrackEventThreeParameters(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("crew-escape-tracking-bench-" + std::to_string(::getpid()));
  engine::World world(engine::WorldSettings{CREW_ESCAPE_CONTENT_DIR, {}});
  RegisterGame(world);
  sdk::ServicesSettings settings;
  settings.dataDir = folder;
  settings.socialAppId = "crew-escape";
  auto services = std::make_unique<sdk::Services>(settings, world);
  {
    engine::World::BuildScope scope(world);
    auto& manager = world.CreateGameObject("TrackingManager").AddComponent<TrackingManager>();
    manager.trackerTypes = {TrackerType::Firebase, TrackerType::Facebook};
  }
  world.Step(1.0f / 60.0f);  // the social SDK becomes ready
  for (auto _ : state) {
    TrackingManager::TrackEvent("finish_level", "level", "3", "ad_position", "main", "gold", 300);
  }
  state.SetItemsProcessed(state.iterations());
  services.reset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TrackEventThreeParameters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
