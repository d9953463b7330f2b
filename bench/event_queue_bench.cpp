// What the game thread pays to commit analytics records to the queue's SQLite file before it
// reports them: one push, and a frame's records in one transaction, starting from an empty queue
// and from one that a collector down for long has filled to its limit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sdk/event_queue/event_queue.h"
#include "sdk/event_queue/event_store.h"

namespace {

namespace fs = std::filesystem;
using sdk::event_queue::EventQueue;
using sdk::event_queue::EventQueueOptions;
using sdk::event_queue::EventStore;
using sdk::event_queue::QueuedEvent;

constexpr int64_t kLimit = 20000;

fs::path Folder() {
  return fs::temp_directory_path() / ("crew-escape-queue-bench-" + std::to_string(::getpid()));
}

// A queue file holding `stored` records already
fs::path QueueFile(int64_t stored) {
  fs::remove_all(Folder());
  fs::create_directories(Folder());
  const fs::path file = Folder() / "queue.db";
  EventStore store(file.string());
  std::vector<QueuedEvent> records;
  for (int64_t i = 0; i < stored; ++i) {
    records.push_back({"old-" + std::to_string(i), "analytics", 0, R"({"name":"old"})"});
  }
  store.Insert(records, kLimit);
  return file;
}

// A push as the game makes it: the record's JSON, the commit and the trim to the limit
void BM_Push(benchmark::State& state) {
  EventQueueOptions options;
  options.file = QueueFile(state.range(0));
  options.maxStored = kLimit;
  EventQueue queue(options, {});
  const nlohmann::json record{{"kind", "event"},
                              {"name", "finish_level"},
                              {"params", {{"level", "3"}, {"ad_position", "main"}, {"gold", 300}}}};
  for (auto _ : state) queue.Push("analytics", record);
  state.SetItemsProcessed(state.iterations());
  fs::remove_all(Folder());
}
BENCHMARK(BM_Push)->Arg(0)->Arg(kLimit)->Unit(benchmark::kMicrosecond);

// The start-up frames' burst (13 records) in one transaction, as a commit per frame would be
void BM_CommitFrameOfRecords(benchmark::State& state) {
  EventStore store(QueueFile(state.range(0)).string());
  int64_t next = 0;
  for (auto _ : state) {
    std::vector<QueuedEvent> frame;
    for (int i = 0; i < 13; ++i) {
      frame.push_back({std::to_string(next++), "analytics", 0, R"({"name":"interstitial_30"})"});
    }
    store.Insert(frame, kLimit);
  }
  state.SetItemsProcessed(state.iterations() * 13);
  fs::remove_all(Folder());
}
BENCHMARK(BM_CommitFrameOfRecords)->Arg(0)->Arg(kLimit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
