// Cost of raising one event to eight listeners, and the heap allocations a raise makes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "core/events/event_manager.h"
#include "engine/scene/object.h"
#include "support/allocation_counter.h"

namespace {

using namespace Orvane::Core::Runtime::EventManager;

constexpr int kListeners = 8;

struct TickEvent : GameEvent {
  int amount = 1;
};

// Same handler as ObjectCounter but not an engine::Object, so the two results show what listening
// from an engine object costs.
struct PlainCounter {
  long total = 0;
  void OnTick(TickEvent& event) { total += event.amount; }
};

class ObjectCounter : public engine::Object {
 public:
  ~ObjectCounter() override { MarkDestroyed(); }
  void OnTick(TickEvent& event) { total += event.amount; }
  long total = 0;
};

template <class Counter>
void RaiseToEightListeners(benchmark::State& state) {
  // A bus of its own, so only the eight counters below listen.
  EventManager bus;
  std::array<Counter, kListeners> counters;
  for (Counter& counter : counters) {
    bus.AddListener(EventDelegate<TickEvent>(&counter, &Counter::OnTick));
  }
  TickEvent event;

  // Read after the listeners are added, so registering them is not counted.
  const std::size_t allocationsBefore = bench::Allocations();
  for (auto _ : state) {
    bus.Raise(event);
    // Makes the compiler treat the totals as used, so the handlers' additions are not dropped.
    benchmark::DoNotOptimize(counters);
  }
  const double raises = static_cast<double>(state.iterations());
  state.counters["allocs_per_raise"] =
      static_cast<double>(bench::Allocations() - allocationsBefore) / raises;
  // An inverted rate is time per listener call, in seconds: 8 listeners and 1,000,000 raises in
  // 0.04 s give 5e-9, printed as 5n.
  state.counters["ns_per_listener"] = benchmark::Counter(
      kListeners * raises, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_TEMPLATE(RaiseToEightListeners, PlainCounter);
BENCHMARK_TEMPLATE(RaiseToEightListeners, ObjectCounter);

}  // namespace

BENCHMARK_MAIN();
