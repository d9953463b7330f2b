#include "sdk/event_queue/event_queue.h"

#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>

#include "sdk/net/url.h"

namespace sdk::event_queue {

EventQueue::EventQueue(EventQueueOptions options, MainThreadPost post)
    : options_(std::move(options)), post_(std::move(post)), batchLimit_(options_.batchSize) {
  OpenStore();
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
  StoreLastPending();
}

void EventQueue::RecordsAdded() {
  // With no collector the uploader has work only when records wait in memory
  if (options_.collectorUrl.empty() && !Pending()) return;
  {
    std::lock_guard lock(mutex_);
    newRecords_ = true;
  }
  wake_.notify_all();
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

void EventQueue::UploadLoop() {
  auto pause = options_.firstRetry;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || newRecords_; });
    if (stopping_) return;
    newRecords_ = false;
    lock.unlock();
    // Sending goes on while records wait in memory: it frees room in a full file
    const bool stored = StorePending();
    Send outcome = Send::Batch;
    while (outcome == Send::Batch) {
      outcome = SendBatch();
      std::lock_guard check(mutex_);
      if (stopping_) return;
    }
    if (!stored) outcome = Send::Failed;
    bool asked = false;
    {
      std::lock_guard check(mutex_);
      asked = emptyAsked_;
    }
    // Counting reads the whole file, and holds the game thread's pushes up meanwhile
    const bool empty = asked && outcome == Send::Nothing && Empty();
    lock.lock();
    empty_ = empty;
    settled_.notify_all();
    if (stopping_) return;
    if (outcome == Send::Failed) {
      // Waits out the pause unless the game quits; new records do not shorten it
      wake_.wait_for(lock, pause, [this] { return stopping_; });
      pause = std::min(pause * 2, options_.longestRetry);
      newRecords_ = true;
    } else {
      pause = options_.firstRetry;
    }
  }
}

EventQueue::Send EventQueue::SendBatch() {
  if (options_.collectorUrl.empty()) return Send::Nothing;
  Batch batch;
  if (const Send next = NextBatch(batch); next != Send::Batch) return next;
  const std::optional<net::Url> url = net::ParseUrl(options_.collectorUrl);
  if (!url || url->scheme == net::Url::Scheme::File) {
    CollectorFails("is no http:// or https:// address");
    return Send::Failed;
  }
  httplib::Client client(url->origin);
  client.set_connection_timeout(options_.timeout);
  client.set_read_timeout(options_.timeout);
  client.set_write_timeout(options_.timeout);
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return Send::Failed;
    sending_ = &client;
  }
  const httplib::Result result = client.Post(url->path, batch.body, "application/json");
  bool cutOff = false;
  {
    std::lock_guard lock(mutex_);
    sending_ = nullptr;
    cutOff = !result && stopping_;
  }
  settled_.notify_all();
  // A request cut off at quit says nothing about the collector
  if (cutOff) return Send::Failed;
  if (!result) return Answered(batch, 0, httplib::to_string(result.error()) + " error", "");
  return Answered(batch, result->status, "", result->body);
}

bool EventQueue::WaitUntilEmpty(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  empty_ = false;
  emptyAsked_ = true;
  newRecords_ = true;
  wake_.notify_all();
  const bool empty = settled_.wait_for(lock, limit, [this] { return empty_; });
  emptyAsked_ = false;
  return empty;
}

}  // namespace sdk::event_queue
