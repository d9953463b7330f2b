/*
 * Carries records from the game to an HTTP collector through a database, on two threads. Push only
 * appends to buffer_; the writer thread moves whole batches into its EventStore, and the uploader
 * thread posts the oldest rows and deletes them once accepted. mutex_ guards the buffer, held
 * sources, counters and flags they share; written_ signals the writer and waiting callers, wake_
 * the uploader. Neither database nor network work runs under the lock.
 */
#include "sdk/event_queue/event_queue.h"

#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>

#include "engine/base/log.h"
#include "sdk/net/url.h"

namespace sdk::event_queue {
namespace {

int64_t NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

EventQueue::EventQueue(EventQueueOptions options, MainThreadPost post)
    : options_(std::move(options)), post_(std::move(post)) {
  database_ = Database();
  // It creates the table before either thread reads it, and keeps a store in memory alive
  anchor_.emplace(database_);
  if (!anchor_->error().empty()) {
    Report(fmt::format("The analytics queue {} cannot be opened: {}", database_, anchor_->error()));
  }
  writer_ = std::thread([this] { WriteLoop(); });
  uploader_ = std::thread([this] { UploadLoop(); });
}

// The writer leaves only when buffer_ is empty, so everything pushed is handed to the store before
// its join returns; the uploader stops without draining the queue, after any request in progress.
EventQueue::~EventQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  written_.notify_all();
  wake_.notify_all();
  writer_.join();
  uploader_.join();
}

void EventQueue::Push(std::string_view source, nlohmann::json record) {
  {
    std::lock_guard lock(mutex_);
    // The uid and time are fixed here, so an event sent again after a failure keeps both.
    buffer_.push_back({NewUid(), std::string(source), NowMilliseconds(), record.dump()});
    ++pushed_;
  }
  written_.notify_all();
}

void EventQueue::SetSourceHeld(const std::string& source, bool held) {
  {
    std::lock_guard lock(mutex_);
    // Erasing first keeps a source in the list at most once, so two holds need a single release.
    std::erase(held_, source);
    if (held) held_.push_back(source);
    newRecords_ = true;
  }
  wake_.notify_all();
}

void EventQueue::WriteLoop() {
  EventStore store(database_);
  std::unique_lock lock(mutex_);
  for (;;) {
    written_.wait(lock, [this] { return stopping_ || !buffer_.empty(); });
    if (buffer_.empty() && stopping_) return;
    // Taking the whole buffer lets Push continue while the batch is written.
    std::vector<QueuedEvent> batch = std::exchange(buffer_, {});
    lock.unlock();
    const bool ok = store.Insert(batch);
    if (!ok) {
      Report(fmt::format("The analytics queue lost {} records: {}", batch.size(), store.error()));
    }
    if (const int64_t dropped = store.TrimTo(options_.maxStored); dropped > 0) {
      Report(fmt::format("The analytics queue is full; dropped its {} oldest records", dropped));
    }
    lock.lock();
    // Lost batches count too, or WaitUntilStored would wait for ever after a failed insert.
    stored_ += static_cast<long long>(batch.size());
    newRecords_ = true;
    written_.notify_all();
    wake_.notify_all();
  }
}

void EventQueue::UploadLoop() {
  // Without a collector, events are only stored, and WaitUntilEmpty returns false at its limit.
  if (options_.collectorUrl.empty()) return;
  EventStore store(database_);
  auto pause = options_.firstRetry;
  bool failing = false;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || newRecords_; });
    if (stopping_) return;
    newRecords_ = false;
    lock.unlock();
    Send outcome = Send::Batch;
    while (outcome == Send::Batch) {
      outcome = SendBatch(store);
      if (outcome == Send::Failed) break;
      pause = options_.firstRetry;
      if (failing) {
        failing = false;
        Report(
            fmt::format("The analytics collector at {} takes events again", options_.collectorUrl));
      }
      std::lock_guard check(mutex_);
      if (stopping_) return;
    }
    const bool empty = store.Count() == 0;
    lock.lock();
    empty_ = empty;
    written_.notify_all();
    if (outcome == Send::Failed) {
      if (!failing) {
        failing = true;
        Report(fmt::format("The analytics collector at {} is unreachable; events stay queued",
                           options_.collectorUrl));
      }
      // Waits out the pause unless the game quits; new records do not shorten it
      wake_.wait_for(lock, pause, [this] { return stopping_; });
      // Doubles up to the ceiling: a first pause of 5 s with a longest of 60 s would give 5, 10,
      // 20, 40, 60, 60. An outcome other than Failed resets it.
      pause = std::min(pause * 2, options_.longestRetry);
      // Makes the next wait pass at once, so a retry needs no new record.
      newRecords_ = true;
    }
  }
}

EventQueue::Send EventQueue::SendBatch(EventStore& store) {
  std::vector<std::string> held;
  {
    std::lock_guard lock(mutex_);
    held = held_;
  }
  std::vector<StoredEvent> rows = store.Oldest(options_.batchSize, held);
  if (rows.empty()) return Send::Nothing;
  nlohmann::json events = nlohmann::json::array();
  std::vector<int64_t> ids;
  for (const StoredEvent& row : rows) {
    nlohmann::json record = nlohmann::json::parse(row.event.record, nullptr, false);
    events.push_back({{"id", row.event.uid},
                      {"source", row.event.source},
                      {"time", row.event.loggedAt},
                      {"record", std::move(record)}});
    ids.push_back(row.id);
  }
  const std::optional<net::Url> url = net::ParseUrl(options_.collectorUrl);
  if (!url || url->scheme == net::Url::Scheme::File) return Send::Failed;
  httplib::Client client(url->origin);
  client.set_connection_timeout(options_.timeout);
  client.set_read_timeout(options_.timeout);
  client.set_write_timeout(options_.timeout);
  const nlohmann::json body{{"events", std::move(events)}};
  httplib::Result result = client.Post(url->path, body.dump(), "application/json");
  if (!result || result->status < 200 || result->status >= 300) return Send::Failed;
  // Rows go only after a 2xx answer. If the delete fails, Failed makes the loop pause rather than
  // post the same rows again at once.
  return store.Remove(ids) ? Send::Batch : Send::Failed;
}

void EventQueue::WaitUntilStored() {
  std::unique_lock lock(mutex_);
  written_.wait(lock, [this] { return stored_ >= pushed_; });
}

bool EventQueue::WaitUntilEmpty(std::chrono::milliseconds limit) {
  WaitUntilStored();
  std::unique_lock lock(mutex_);
  // Clearing empty_ demands a fresh verdict from the uploader, and newRecords_ makes it look even
  // when nothing was pushed. The limit does not cover the wait for the writer above.
  empty_ = false;
  newRecords_ = true;
  wake_.notify_all();
  return written_.wait_for(lock, limit, [this] { return empty_; });
}

int64_t EventQueue::StoredCount() {
  WaitUntilStored();
  return anchor_->Count();
}

void EventQueue::Report(std::string message) {
  if (post_) post_([message = std::move(message)] { engine::Log::Warning(message); });
}

}  // namespace sdk::event_queue
