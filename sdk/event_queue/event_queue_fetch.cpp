// The event queue in a browser page: a push commits to SQLite as on the desktop (the store is in
// the page's memory file system), and with no threads there batches go to the collector with
// the browser's fetch, one at a time, on the main thread, which also tries again to store
// records that wait in memory.
#include <emscripten/eventloop.h>
#include <emscripten/fetch.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "sdk/event_queue/event_queue.h"
#include "sdk/net/url.h"

namespace sdk::event_queue {

struct EventQueue::Fetching {
  // Null once the queue is gone; a batch still on its way then changes nothing
  EventQueue* queue = nullptr;
  bool sending = false;
  bool retryScheduled = false;
  std::chrono::milliseconds pause{0};
  Batch batch;
};

EventQueue::EventQueue(EventQueueOptions options, MainThreadPost post)
    : options_(std::move(options)), post_(std::move(post)), batchLimit_(options_.batchSize) {
  OpenStore();
  fetching_ = std::make_shared<Fetching>();
  fetching_->queue = this;
  fetching_->pause = options_.firstRetry;
  UploadNext();
}

EventQueue::~EventQueue() {
  fetching_->queue = nullptr;
  StoreLastPending();
}

void EventQueue::RecordsAdded() {
  UploadNext();
}

void EventQueue::SetSourceHeld(const std::string& source, bool held) {
  std::erase(held_, source);
  if (held) held_.push_back(source);
  UploadNext();
}

void EventQueue::UploadNext() {
  Fetching& state = *fetching_;
  if (state.sending || state.retryScheduled) return;
  // With no uploader thread, records that wait in memory are tried again here
  if (!StorePending()) {
    RetryLater();
    return;
  }
  if (options_.collectorUrl.empty()) return;
  Batch batch;
  const Send next = NextBatch(batch);
  if (next != Send::Batch) {
    if (next == Send::Failed) RetryLater();
    return;
  }
  const std::optional<net::Url> url = net::ParseUrl(options_.collectorUrl);
  if (!url || url->scheme == net::Url::Scheme::File) {
    CollectorFails("is no http:// or https:// address");
    RetryLater();
    return;
  }
  state.batch = std::move(batch);
  state.sending = true;

  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, "POST");
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.timeoutMSecs = static_cast<unsigned long>(options_.timeout.count());
  static const char* const kHeaders[] = {"Content-Type", "application/json", nullptr};
  attributes.requestHeaders = kHeaders;
  attributes.requestData = state.batch.body.data();
  attributes.requestDataSize = state.batch.body.size();
  // The fetch holds the state alive; the queue it points to may be gone by the answer
  attributes.userData = new std::shared_ptr<Fetching>(fetching_);
  attributes.onsuccess = attributes.onerror = [](emscripten_fetch_t* fetch) {
    auto* held = static_cast<std::shared_ptr<Fetching>*>(fetch->userData);
    const int status = fetch->status;
    std::string body(fetch->data ? fetch->data : "", fetch->data ? fetch->numBytes : 0);
    emscripten_fetch_close(fetch);
    std::shared_ptr<Fetching> state = std::move(*held);
    delete held;
    state->sending = false;
    if (state->queue) state->queue->Sent(status, std::move(body));
  };
  emscripten_fetch(&attributes, options_.collectorUrl.c_str());
}

void EventQueue::Sent(int status, std::string body) {
  Fetching& state = *fetching_;
  if (Answered(state.batch, status, "the browser's fetch failed", body) == Send::Failed) {
    RetryLater();
    return;
  }
  state.pause = options_.firstRetry;
  UploadNext();
}

void EventQueue::RetryLater() {
  Fetching& state = *fetching_;
  // Waits out the pause; new records do not shorten it
  state.retryScheduled = true;
  const double wait = static_cast<double>(state.pause.count());
  state.pause = std::min(state.pause * 2, options_.longestRetry);
  emscripten_set_timeout(
      [](void* data) {
        auto* held = static_cast<std::shared_ptr<Fetching>*>(data);
        std::shared_ptr<Fetching> retry = std::move(*held);
        delete held;
        retry->retryScheduled = false;
        if (retry->queue) retry->queue->UploadNext();
      },
      wait, new std::shared_ptr<Fetching>(fetching_));
}

// The page cannot wait: "empty" is what it is now
bool EventQueue::WaitUntilEmpty(std::chrono::milliseconds) {
  return Empty();
}

}  // namespace sdk::event_queue
