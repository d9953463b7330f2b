// Cost of one process-manager pass over 1,000 running processes, and the heap allocations a pass
// makes, with and without processes retiring and relaunching in every pass.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "core/process/process.h"
#include "core/process/process_manager.h"
#include "support/allocation_counter.h"

namespace {

using namespace Orvane::Core::Runtime::Process;

constexpr int kProcesses = 1000;

// Accumulates time like the timed library processes; ends itself every `period` passes, the
// first time after `period - offset`, when `period` is positive
class Ticker : public Process {
 public:
  Ticker(int period, int offset) : period_(period), passes_(offset) {}

  void Unchain() { ClearAttached(); }

  void Update(float dt) override {
    t_ += dt;
    if (period_ > 0 && ++passes_ % period_ == 0) Terminate();
  }
  void Pause(bool) override {}
  void OnBegin() override {}
  void OnTerminate() override { t_ = 0.0f; }

 private:
  int period_;
  int passes_;
  float t_ = 0.0f;
};

// period 0: every process keeps running. Otherwise each process terminates every `period`
// passes and relaunches itself through its own chain; the ends are staggered, so every pass
// retires and launches kProcesses / period processes
void UpdateProcesses(benchmark::State& state) {
  const int period = static_cast<int>(state.range(0));
  ProcessManager manager;
  std::vector<std::shared_ptr<Ticker>> tickers;
  for (int i = 0; i < kProcesses; ++i) {
    auto& ticker =
        tickers.emplace_back(std::make_shared<Ticker>(period, period > 0 ? i % period : 0));
    if (period > 0) ticker->Attach(ticker);
    manager.LaunchProcess(ticker);
  }
  // Let the retire and launch lists reach their working size first
  for (int warm = 0; warm < 4 * (period + 1); ++warm) manager.UpdateProcesses(1.0f / 60);

  const std::size_t allocationsBefore = bench::Allocations();
  for (auto _ : state) {
    manager.UpdateProcesses(1.0f / 60);
    benchmark::ClobberMemory();
  }
  state.counters["allocs_per_pass"] =
      static_cast<double>(bench::Allocations() - allocationsBefore) /
      static_cast<double>(state.iterations());
  state.counters["ns_per_process"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kProcesses,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The self-chains keep their processes alive; undo them so the processes are freed
  for (auto& ticker : tickers) ticker->Unchain();
}

BENCHMARK(UpdateProcesses)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
