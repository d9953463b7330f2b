// Headless frames of a generated level at the size of the heaviest play: a steered crowd of
// followers in the south half of a walled room and sweeping imposters among wall segments in the
// north half, out of the crowd's sight so that nobody dies while frames are measured. Reports the
// median and the 99th percentile of single frames and the allocations per frame.
//
// BM_HeavyLevel is the 100-crewmate, 20-imposter level; BM_LevelScaling runs every crowd size
// against every imposter count, and the program prints their medians as one table at the end,
// then the frame time per follower of the runs without imposters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "actors/game_manager.h"
#include "actors/level_controller.h"
#include "composition/register_game.h"
#include "engine/base/log.h"
#include "engine/scene/template.h"
#include "engine/ui/virtual_joystick.h"
#include "engine/world.h"
#include "game/game_controller.h"
#include "support/allocation_counter.h"
#include "support/steered_crowd.h"
#include "vocabulary/collision_tags.h"

namespace {

constexpr float kHalfWidth = 30.0f;
constexpr float kHalfDepth = 40.0f;
// Frames stepped before measuring, for the crowd to gather and every pool to fill
constexpr int kWarmUpFrames = 240;
constexpr int kMeasuredFrames = 600;

nlohmann::json Wall(const std::string& name, float x, float z, float width, float depth) {
  return {{"instance", "Wall"},
          {"name", name},
          {"position", {x, 0.6, z}},
          {"scale", {width, 1.2, depth}}};
}

// The room, a wall across its middle, the crowd and its followers south of it, the imposters on
// a grid north of it with a short wall segment beside each
nlohmann::json HeavyLevel(int crewmates, int imposters) {
  nlohmann::json children = nlohmann::json::array();
  children.push_back(
      {{"instance", "Floor"}, {"name", "Floor"}, {"scale", {2 * kHalfWidth, 1, 2 * kHalfDepth}}});
  children.push_back(Wall("WallLeft", -kHalfWidth - 0.5f, 0, 1, 2 * kHalfDepth + 2));
  children.push_back(Wall("WallRight", kHalfWidth + 0.5f, 0, 1, 2 * kHalfDepth + 2));
  children.push_back(Wall("WallBack", 0, -kHalfDepth - 0.5f, 2 * kHalfWidth, 1));
  children.push_back(Wall("WallFront", 0, kHalfDepth + 0.5f, 2 * kHalfWidth, 1));
  children.push_back(Wall("Middle", 0, 0, 2 * kHalfWidth, 1));
  children.push_back({{"instance", "Crowd"}, {"name", "Crowd"}, {"position", {0, 0, -20}}});
  nlohmann::json crewmateNames = nlohmann::json::array();
  // Rows of 14 up to 280 crewmates, wider rows beyond, so that the block ends well south of the
  // middle wall and within follow distance of the crowd
  const int columns = std::max(14, (crewmates + 19) / 20);
  const double west = -0.55 * (columns - 1);
  for (int i = 0; i < crewmates; ++i) {
    const std::string name = "Crewmate" + std::to_string(i);
    crewmateNames.push_back(name);
    children.push_back({{"instance", "Crewmate_Hong"},
                        {"name", name},
                        {"position", {(i % columns) * 1.1 + west, 0, (i / columns) * 1.1 - 27.0}}});
  }
  nlohmann::json imposterNames = nlohmann::json::array();
  for (int i = 0; i < imposters; ++i) {
    const std::string name = "Imposter" + std::to_string(i);
    imposterNames.push_back(name);
    const float x = static_cast<float>(i % 8) * 7.0f - 24.5f;
    const float z = static_cast<float>(i / 8) * 7.0f + 9.0f;
    children.push_back({{"instance", "Imposter"},
                        {"name", name},
                        {"position", {x, 0, z}},
                        {"rotation", {0, (i * 45) % 360, 0}},
                        {"set", {{"ImposterHandler", {{"IsRotation", true}, {"Angle", 180}}}}}});
    children.push_back(Wall("Segment" + std::to_string(i), x + 2.5f, z + 1.5f, i % 2 ? 3 : 0.5f,
                            i % 2 ? 0.5f : 3));
  }
  nlohmann::json level = {{"name", "HeavyLevel"},
                          {"components",
                           {{{"type", "LevelController"},
                             {"Crewmates", crewmateNames},
                             {"Imposters", imposterNames},
                             {"CrowdController", "Crowd"}}}},
                          {"children", children}};
  return nlohmann::json::array({level});
}

struct FrameTimes {
  double p50;
  double p99;
  double allocationsPerFrame;
};

// Plays the level with every crewmate following and the crowd circling, then times single frames
std::optional<FrameTimes> PlayHeavyLevel(int crewmates, int imposters, std::string& error) {
  engine::Log::SetConsoleEnabled(false);
  engine::World world({CREW_ESCAPE_CONTENT_DIR, {}});
  RegisterGame(world);
  engine::VirtualJoystick* joystick =
      &PlaySteeredCrowd(world, HeavyLevel(crewmates, imposters), "HeavyLevel");
  float angle = 0.0f;
  std::vector<double> times;
  times.reserve(kMeasuredFrames);
  size_t allocations = 0;
  for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
    // Half deflection on a tight circle keeps the crowd well inside its half of the room
    angle += 0.02f;
    const float reach = joystick->radius * 0.5f;
    const size_t allocatedBefore = bench::Allocations();
    const auto start = std::chrono::steady_clock::now();
    joystick->Drag({std::cos(angle) * reach, std::sin(angle) * reach});
    world.Step(1.0f / 60.0f);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    if (frame < kWarmUpFrames) continue;
    times.push_back(took.count());
    allocations += bench::Allocations() - allocatedBefore;
  }
  engine::Log::SetConsoleEnabled(true);
  const auto& current = *GameController::Instance()->CurrentLevel;
  if (current.TotalCrewmateSelect != crewmates) {
    error = "followers were lost: " + std::to_string(current.TotalCrewmateSelect) + " of " +
            std::to_string(crewmates);
    return std::nullopt;
  }
  std::sort(times.begin(), times.end());
  auto at = [&](double share) {
    return times[std::min(times.size() - 1, static_cast<size_t>(share * times.size()))];
  };
  return FrameTimes{at(0.5), at(0.99),
                    static_cast<double>(allocations) / static_cast<double>(times.size())};
}

void Report(benchmark::State& state, int crewmates, int imposters, const FrameTimes& times) {
  state.counters["p50_us"] = times.p50;
  state.counters["p99_us"] = times.p99;
  state.counters["allocs_per_frame"] = times.allocationsPerFrame;
  state.counters["crewmates"] = crewmates;
  state.counters["imposters"] = imposters;
}

// Medians of the scaling runs, by crewmates and imposters, for the closing table
std::map<std::pair<int, int>, double>& ScalingMedians() {
  static std::map<std::pair<int, int>, double> medians;
  return medians;
}

void RunLevel(benchmark::State& state, int crewmates, int imposters) {
  std::optional<FrameTimes> times;
  std::string error;
  // Each iteration is a whole play; one is enough, the frames inside it are the samples
  for (auto _ : state) times = PlayHeavyLevel(crewmates, imposters, error);
  if (!times) {
    state.SkipWithError(error.c_str());
    return;
  }
  Report(state, crewmates, imposters, *times);
  ScalingMedians()[{crewmates, imposters}] = times->p50;
}

void BM_HeavyLevel(benchmark::State& state) {
  RunLevel(state, 100, 20);
}
BENCHMARK(BM_HeavyLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LevelScaling(benchmark::State& state) {
  RunLevel(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_LevelScaling)
    ->ArgNames({"crewmates", "imposters"})
    ->ArgsProduct({{10, 50, 100, 200, 400}, {0, 10, 20, 40}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void PrintScalingTable() {
  const auto& medians = ScalingMedians();
  if (medians.size() < 2) return;
  std::vector<int> crewmates, imposters;
  for (const auto& [key, median] : medians) {
    if (std::find(crewmates.begin(), crewmates.end(), key.first) == crewmates.end())
      crewmates.push_back(key.first);
    if (std::find(imposters.begin(), imposters.end(), key.second) == imposters.end())
      imposters.push_back(key.second);
  }
  std::sort(imposters.begin(), imposters.end());
  std::printf("\nMedian frame time in ms (rows: crewmates, columns: imposters)\n%10s", "");
  for (int count : imposters) std::printf("%10d", count);
  std::printf("\n");
  for (int rows : crewmates) {
    std::printf("%10d", rows);
    for (int count : imposters) {
      const auto it = medians.find({rows, count});
      if (it == medians.end()) {
        std::printf("%10s", "-");
      } else {
        std::printf("%10.3f", it->second / 1000.0);
      }
    }
    std::printf("\n");
  }
  // The crowd's share: a frame without imposters over its followers, against the smallest crowd
  const auto smallest = medians.find({crewmates.front(), 0});
  if (smallest == medians.end()) return;
  const double base = smallest->second / crewmates.front();
  std::printf("\nCost per follower without imposters (us, and against %d followers)\n",
              crewmates.front());
  for (int rows : crewmates) {
    const auto it = medians.find({rows, 0});
    if (it == medians.end()) continue;
    const double each = it->second / rows;
    std::printf("%10d%10.2f%9.2fx\n", rows, each, each / base);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintScalingTable();
  return 0;
}
