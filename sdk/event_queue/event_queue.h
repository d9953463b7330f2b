// The durable queue behind the analytics and social clients. Push only hands the record to a
// writer thread, which commits it to SQLite within moments; an uploader thread sends the oldest
// records in batches to the collector and removes them once it answered 2xx, retrying with a
// growing pause while it is down. What is not yet sent at quit is sent by the next run. In a
// browser page, which has no threads, Push commits at once and the browser's fetch sends.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "sdk/event_queue/event_store.h"
#include "sdk/main_thread.h"

namespace sdk::event_queue {

struct EventQueueOptions {
  // Empty: the queue lives in memory for this run only
  std::filesystem::path file;
  // http:// or https:// address that takes POSTed batches; empty: records wait in the queue
  std::string collectorUrl;
  std::chrono::milliseconds timeout{3000};
  std::chrono::milliseconds firstRetry{500};
  std::chrono::milliseconds longestRetry{30000};
  int batchSize = 100;
  // Past this many unsent records the oldest go, so a collector that never answers cannot
  // fill the disk
  int64_t maxStored = 20000;
};

class EventQueue {
 public:
  // `post` carries the queue's log lines to the main thread
  EventQueue(EventQueueOptions options, MainThreadPost post);
  // Commits what was pushed; a batch on its way is given up to the timeout
  ~EventQueue();
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  // Never waits for the disk or the network
  void Push(std::string_view source, nlohmann::json record);
  // While held, nothing of that source leaves the queue
  void SetSourceHeld(const std::string& source, bool held);

  // For tools and tests, these wait: until everything pushed is committed; until the queue is
  // empty (false when `limit` passed first); the committed records not yet sent
  void WaitUntilStored();
  bool WaitUntilEmpty(std::chrono::milliseconds limit);
  int64_t StoredCount();

 private:
  std::string Database() const;
  std::string NewUid();
  void WriteLoop();
  void UploadLoop();
  enum class Send { Batch, Nothing, Failed };
  Send SendBatch(EventStore& store);
  void Report(std::string message);

  EventQueueOptions options_;
  MainThreadPost post_;
  std::string database_;
  std::optional<EventStore> anchor_;

  std::mutex mutex_;
  std::condition_variable written_;
  std::condition_variable wake_;
  std::vector<QueuedEvent> buffer_;
  long long pushed_ = 0;
  long long stored_ = 0;
  bool newRecords_ = false;
  bool empty_ = false;
  std::vector<std::string> held_;
  bool stopping_ = false;
  std::mt19937_64 uidRandom_{std::random_device{}()};

  std::thread writer_;
  std::thread uploader_;
  // A browser page's queue sends with the browser's fetch instead of threads: one batch at a
  // time, the next when the collector took the last (`taken`) or after the pause when not
  struct Fetching;
  std::shared_ptr<Fetching> fetching_;
  void UploadNext();
  void Sent(bool taken);
};

}  // namespace sdk::event_queue
