// The durable queue behind the analytics and social clients. Push commits the record to SQLite
// before it returns, so whatever the game reports after a push survives a crash or a kill of
// the game; an uploader thread sends the oldest records in batches to the collector and removes
// them once it answered 2xx, retrying with a growing pause while it is down. Each record carries
// an id that the collector must keep once, so a batch sent again after a kill is not counted
// twice. A batch the collector refuses for what it holds (a 4xx other than 408 and 429) is sent
// again in halves until the refused record is alone; that record, and any that cannot be read, go
// to the file's side table and are never sent again. A file that is busy or fails keeps new records
// in memory, tried again with the same growing pause, and the log says so; what could not be
// stored by the quit is logged as lost. At quit a batch on its way gets a moment to finish; what
// is not yet sent then is sent by the next run. In a browser page, which has no threads, the
// browser's fetch sends.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "sdk/event_queue/event_batch.h"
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
  // fill the disk; the side table keeps as many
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
  // a killed game, without waiting for the disk, but for a checkpoint every few hundred pushes.
  // While the file is busy or failing the record waits in memory and the uploader tries again
  void Push(std::string_view source, nlohmann::json record);
  // While held, nothing of that source leaves the queue
  void SetSourceHeld(const std::string& source, bool held);

  // For tools and tests: waits until the queue is empty (false when `limit` passed first); the
  // records stored and not yet sent, and those set aside (-1 when the file cannot be read)
  bool WaitUntilEmpty(std::chrono::milliseconds limit);
  int64_t StoredCount();
  int64_t SetAsideCount();

 private:
  enum class Send { Batch, Nothing, Failed };

  // One store, one connection, for the game thread and the uploader
  void OpenStore();
  std::string Name() const;
  std::string NewUid();
  // Commits the records waiting in memory, oldest first; false when the file failed
  bool StorePending();
  // Whether records wait in memory
  bool Pending();
  bool Empty();
  // At quit: a last try for the records still in memory, and a truthful line for any lost
  void StoreLastPending();
  // After a push: the threaded queue wakes its uploader, the browser's sends
  void RecordsAdded();
  void Report(std::string message);
  // Each says once when the file starts failing, and once when it works again
  void StoreFails(std::string message);
  void StoreWorks();

  // The next batch, once the records in it that cannot be read are set aside
  Send NextBatch(Batch& batch);
  // Acts on the collector's answer (`status` 0: none, `failure` says why)
  Send Answered(const Batch& batch, int status, const std::string& failure,
                const std::string& body);
  void CollectorFails(const std::string& why);
  void CollectorWorks();

  void UploadLoop();
  Send SendBatch();

  EventQueueOptions options_;
  MainThreadPost post_;
  std::unique_ptr<EventStore> store_;

  // Pushed records not yet committed, oldest first; the front one is the `pendingFront_`th push
  // that waited
  std::mutex pendingMutex_;
  std::deque<QueuedEvent> pending_;
  uint64_t pendingFront_ = 0;
  std::string pendingError_;
  // One commit at a time keeps the records in the order they were pushed
  std::mutex commitMutex_;
  std::atomic<bool> storeFailing_ = false;

  // The sending side's own (the uploader's, or a browser page's main thread): the batch size,
  // halved while the collector refuses batches and doubled again as it takes them
  int batchLimit_;
  bool collectorFailing_ = false;
  bool refusalReported_ = false;
  bool unreadableReported_ = false;

  std::mutex mutex_;
  // Wakes the uploader: new records, a source let out, quitting
  std::condition_variable wake_;
  // Tells the waiting side that the uploader became idle or finished a request
  std::condition_variable settled_;
  bool newRecords_ = false;
  // Whether a caller waits to hear that the queue is empty, and whether it is
  bool emptyAsked_ = false;
  bool empty_ = false;
  std::vector<std::string> held_;
  bool stopping_ = false;
  // The request on its way, so that quitting can cut it off
  httplib::Client* sending_ = nullptr;
  std::mt19937_64 uidRandom_{std::random_device{}()};

  std::thread uploader_;
  // A browser page's queue sends with the browser's fetch instead of threads: one batch at a
  // time, the next when the collector took the last or after the pause when not
  struct Fetching;
  std::shared_ptr<Fetching> fetching_;
  void UploadNext();
  void Sent(int status, std::string body);
  void RetryLater();
};

}  // namespace sdk::event_queue
