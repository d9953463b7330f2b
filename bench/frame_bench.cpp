// One headless frame of a world holding many live components whose per-frame operation is
// empty: the cost of the engine's frame loop itself.
#include <benchmark/benchmark.h>

#include "engine/scene/component.h"
#include "engine/world.h"

namespace {

class Idle : public engine::Component {
 public:
  void Update() override {}
};

void BM_HeadlessFrame(benchmark::State& state) {
  engine::World world;
  const auto count = static_cast<int>(state.range(0));
  {
    engine::World::BuildScope scope(world);
    for (int i = 0; i < count; ++i) world.CreateGameObject("Idle").AddComponent<Idle>();
  }
  world.Step(1.0f / 60.0f);
  for (auto _ : state) world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_HeadlessFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
