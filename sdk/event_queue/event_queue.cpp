#include "sdk/event_queue/event_queue.h"

#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>

#include "engine/base/log.h"
#include "sdk/net/url.h"

namespace sdk::event_queue {

EventQueue::EventQueue(EventQueueOptions options, MainThreadPost post)
    : options_(std::move(options)), post_(std::move(post)) {
  database_ = Database();
  // The game thread's own store, which every push commits through; it creates the table before
  // the uploader reads it, and keeps a store in memory alive
  anchor_.emplace(database_);
  if (!anchor_->error().empty()) {
    Report(fmt::format("The analytics queue {} cannot be opened: {}", database_, anchor_->error()));
  }
  uploader_ = std::thread([this] { UploadLoop(); });
}

EventQueue::~EventQueue() {
  {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
    // The collector may store a batch it never answers for; the next run sends it again and
    // the collector keeps it once
    if (!settled_.wait_for(lock, kQuitGrace, [this] { return sending_ == nullptr; })) {
      sending_->stop();
    }
  }
  uploader_.join();
}

void EventQueue::RecordsAdded() {
  {
    std::lock_guard lock(mutex_);
    newRecords_ = true;
  }
  wake_.notify_all();
}

void EventQueue::SetSourceHeld(const std::string& source, bool held) {
  {
    std::lock_guard lock(mutex_);
    std::erase(held_, source);
    if (held) held_.push_back(source);
    newRecords_ = true;
  }
  wake_.notify_all();
}

void EventQueue::UploadLoop() {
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
    settled_.notify_all();
    // A request cut off at quit says nothing about the collector
    if (stopping_) return;
    if (outcome == Send::Failed) {
      if (!failing) {
        failing = true;
        Report(fmt::format("The analytics collector at {} is unreachable; events stay queued",
                           options_.collectorUrl));
      }
      // Waits out the pause unless the game quits; new records do not shorten it
      wake_.wait_for(lock, pause, [this] { return stopping_; });
      pause = std::min(pause * 2, options_.longestRetry);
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
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return Send::Failed;
    sending_ = &client;
  }
  httplib::Result result = client.Post(url->path, body.dump(), "application/json");
  {
    std::lock_guard lock(mutex_);
    sending_ = nullptr;
  }
  settled_.notify_all();
  if (!result || result->status < 200 || result->status >= 300) return Send::Failed;
  return store.Remove(ids) ? Send::Batch : Send::Failed;
}

bool EventQueue::WaitUntilEmpty(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  empty_ = false;
  newRecords_ = true;
  wake_.notify_all();
  return settled_.wait_for(lock, limit, [this] { return empty_; });
}

int64_t EventQueue::StoredCount() {
  return anchor_->Count();
}

void EventQueue::Report(std::string message) {
  if (post_) post_([message = std::move(message)] { engine::Log::Warning(message); });
}

}  // namespace sdk::event_queue
