// Cost of handing a copy out of a warm pool and taking it back, and the heap allocations that
// pair makes, for each way of notifying the copy.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/pool/fast_pool.h"
#include "core/pool/i_fast_pool_item.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "engine/world.h"
#include "support/allocation_counter.h"

namespace {

using namespace Orvane::Core::Runtime::Pool;
using nlohmann::json;

// A pooled effect's script: told both ways, counts what it is told
class Effect : public engine::Component, public IFastPoolItem {
 public:
  void OnFastInstantiate() override { ++told; }
  void OnFastDestroy() override { ++told; }

  template <class V>
  void Reflect(V& v) {
    v.Message("OnFastInstantiate", &Effect::OnFastInstantiate);
    v.Message("OnFastDestroy", &Effect::OnFastDestroy);
  }

  long told = 0;
};

// A death effect's shape: a root with its script and two children
json EffectDescription() {
  json child = {{"name", "Blood"}, {"components", json::array({{{"type", "Effect"}}})}};
  json second = child;
  second["name"] = "Body";
  return json::array({{{"name", "DeathEffect"},
                       {"components", json::array({{{"type", "Effect"}}})},
                       {"children", json::array({child, second})}}});
}

// Pairs between two frames; the frame itself (which tidies the engine's lists) is not timed
constexpr int kPairsPerFrame = 16;

void HandOutAndTakeBack(benchmark::State& state) {
  const auto mode = static_cast<PoolItemNotificationType>(state.range(0));
  engine::World world;
  world.types().Register<Effect>("Effect");
  engine::Template effect("effect.json", EffectDescription(), false);
  effect.SetName("DeathEffect");
  engine::GameObject& manager = world.CreateGameObject("PoolManager");
  engine::GameObject& level = world.CreateGameObject("Level");
  FastPool pool(effect, manager.transform(), true, 4, 0);
  pool.NotificationType = mode;
  // Every copy has been out for a frame and has started, as in a running game
  std::vector<engine::GameObject*> out;
  for (int i = 0; i < 4; ++i) out.push_back(pool.FastInstantiate(&level.transform()));
  world.Step(1.0f / 60.0f);
  for (engine::GameObject* copy : out) pool.FastDestroy(copy);
  world.Step(1.0f / 60.0f);

  auto frameOfPairs = [&] {
    for (int i = 0; i < kPairsPerFrame; ++i) {
      engine::GameObject* copy =
          pool.FastInstantiate({1.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, &level.transform());
      pool.FastDestroy(copy);
      benchmark::DoNotOptimize(copy);
    }
  };
  // The engine's frame lists reach their steady size in the first frame
  frameOfPairs();
  world.Step(1.0f / 60.0f);

  std::size_t pairAllocations = 0;
  for (auto _ : state) {
    const std::size_t before = bench::Allocations();
    frameOfPairs();
    pairAllocations += bench::Allocations() - before;
    state.PauseTiming();
    world.Step(1.0f / 60.0f);
    state.ResumeTiming();
  }
  const double pairs = static_cast<double>(state.iterations()) * kPairsPerFrame;
  state.counters["allocs_per_pair"] = static_cast<double>(pairAllocations) / pairs;
  state.counters["ns_per_pair"] =
      benchmark::Counter(pairs, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(HandOutAndTakeBack)
    ->ArgName("notification")
    ->Arg(static_cast<int>(PoolItemNotificationType::None))
    ->Arg(static_cast<int>(PoolItemNotificationType::Interface))
    ->Arg(static_cast<int>(PoolItemNotificationType::SendMessage))
    ->Arg(static_cast<int>(PoolItemNotificationType::BroadcastMessage));

}  // namespace

BENCHMARK_MAIN();
