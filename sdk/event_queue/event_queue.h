// The durable queue behind the analytics and social clients. Push commits the record to SQLite
// before it returns, so whatever the game reports after a push survives a crash or a kill of
// the game; an uploader thread sends the oldest records in batches to the collector and removes
// them once it answered 2xx, retrying with a growing pause while it is down. Each record carries
// an id that the collector keeps once, so a batch sent again after a kill is not counted twice.
// At quit a batch on its way gets a moment to finish; what is not yet sent then is sent by the
// next run. In a browser page, which has no threads, the browser's fetch sends.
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

namespace httplib {
class Client;
}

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
  // A batch on its way at quit gets this long to be answered before it is cut off, and stays
  // queued then; a connection the collector has not accepted yet ends only with the timeout
  static constexpr std::chrono::milliseconds kQuitGrace{1000};

  // `post` carries the queue's log lines to the main thread
  EventQueue(EventQueueOptions options, MainThreadPost post);
  ~EventQueue();
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  // Commits at once and never waits for the network. The commit reaches the file, which outlives
  // a killed game, without waiting for the disk, but for a checkpoint every few hundred pushes
  void Push(std::string_view source, nlohmann::json record);
  // While held, nothing of that source leaves the queue
  void SetSourceHeld(const std::string& source, bool held);

  // For tools and tests: waits until the queue is empty (false when `limit` passed first); the
  // records not yet sent
  bool WaitUntilEmpty(std::chrono::milliseconds limit);
  int64_t StoredCount();

 private:
  std::string Database() const;
  std::string NewUid();
  // After a push: the threaded queue wakes its uploader, the browser's sends
  void RecordsAdded();
  void Report(std::string message);

  void UploadLoop();
  enum class Send { Batch, Nothing, Failed };
  Send SendBatch(EventStore& store);

  EventQueueOptions options_;
  MainThreadPost post_;
  std::string database_;
  std::optional<EventStore> anchor_;

  std::mutex mutex_;
  // Wakes the uploader: new records, a source let out, quitting
  std::condition_variable wake_;
  // Tells the waiting side that the uploader became idle or finished a request
  std::condition_variable settled_;
  bool newRecords_ = false;
  bool empty_ = false;
  std::vector<std::string> held_;
  bool stopping_ = false;
  // The request on its way, so that quitting can cut it off
  httplib::Client* sending_ = nullptr;
  std::mt19937_64 uidRandom_{std::random_device{}()};

  std::thread uploader_;
  // A browser page's queue sends with the browser's fetch instead of threads: one batch at a
  // time, the next when the collector took the last (`taken`) or after the pause when not
  struct Fetching;
  std::shared_ptr<Fetching> fetching_;
  void UploadNext();
  void Sent(bool taken);
};

}  // namespace sdk::event_queue
