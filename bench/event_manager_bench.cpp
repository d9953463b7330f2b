// Cost of raising one event to eight listeners, and the heap allocations a raise makes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "core/events/event_manager.h"
#include "engine/object.h"

namespace {

// Counts every allocation of the program, so a raise that allocates shows in allocs_per_raise
std::size_t allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// g++ sees through the replacement and takes free() after operator new for a mismatch
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
#pragma GCC diagnostic pop

namespace {

using namespace Orvane::Core::Runtime::EventManager;

constexpr int kListeners = 8;

struct TickEvent : GameEvent {
  int amount = 1;
};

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
  EventManager bus;
  std::array<Counter, kListeners> counters;
  for (Counter& counter : counters) {
    bus.AddListener(EventDelegate<TickEvent>(&counter, &Counter::OnTick));
  }
  TickEvent event;

  const std::size_t allocationsBefore = allocations;
  for (auto _ : state) {
    bus.Raise(event);
    benchmark::DoNotOptimize(counters);
  }
  const double raises = static_cast<double>(state.iterations());
  state.counters["allocs_per_raise"] =
      static_cast<double>(allocations - allocationsBefore) / raises;
  state.counters["ns_per_listener"] = benchmark::Counter(
      kListeners * raises, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_TEMPLATE(RaiseToEightListeners, PlainCounter);
BENCHMARK_TEMPLATE(RaiseToEightListeners, ObjectCounter);

}  // namespace

BENCHMARK_MAIN();
