// The event queue in a browser page: a push commits to SQLite as on the desktop (the store is in
// the page's memory file system), and with no threads there batches go to the collector with
// the browser's fetch, one at a time, on the main thread.
#include <emscripten/eventloop.h>
#include <emscripten/fetch.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "engine/base/log.h"
#include "sdk/event_queue/event_queue.h"
#include "sdk/net/url.h"

namespace sdk::event_queue {

struct EventQueue::Fetching {
  // Null once the queue is gone; a batch still on its way then changes nothing
  EventQueue* queue = nullptr;
  bool sending = false;
  bool failing = false;
  bool retryScheduled = false;
  std::chrono::milliseconds pause{0};
  std::vector<int64_t> ids;
  std::string body;
};

EventQueue::EventQueue(EventQueueOptions options, MainThreadPost post)
    : options_(std::move(options)), post_(std::move(post)) {
  database_ = Database();
  anchor_.emplace(database_);
  if (!anchor_->error().empty()) {
    Report(fmt::format("The analytics queue {} cannot be opened: {}", database_, anchor_->error()));
  }
  fetching_ = std::make_shared<Fetching>();
  fetching_->queue = this;
  fetching_->pause = options_.firstRetry;
  UploadNext();
}

EventQueue::~EventQueue() {
  fetching_->queue = nullptr;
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
  if (options_.collectorUrl.empty() || state.sending || state.retryScheduled) return;
  const std::optional<net::Url> url = net::ParseUrl(options_.collectorUrl);
  if (!url || url->scheme == net::Url::Scheme::File) return;
  std::vector<StoredEvent> rows = anchor_->Oldest(options_.batchSize, held_);
  if (rows.empty()) return;
  nlohmann::json events = nlohmann::json::array();
  state.ids.clear();
  for (const StoredEvent& row : rows) {
    events.push_back({{"id", row.event.uid},
                      {"source", row.event.source},
                      {"time", row.event.loggedAt},
                      {"record", nlohmann::json::parse(row.event.record, nullptr, false)}});
    state.ids.push_back(row.id);
  }
  state.body = nlohmann::json{{"events", std::move(events)}}.dump();
  state.sending = true;

  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, "POST");
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.timeoutMSecs = static_cast<unsigned long>(options_.timeout.count());
  static const char* const kHeaders[] = {"Content-Type", "application/json", nullptr};
  attributes.requestHeaders = kHeaders;
  attributes.requestData = state.body.data();
  attributes.requestDataSize = state.body.size();
  // The fetch holds the state alive; the queue it points to may be gone by the answer
  attributes.userData = new std::shared_ptr<Fetching>(fetching_);
  attributes.onsuccess = attributes.onerror = [](emscripten_fetch_t* fetch) {
    auto* held = static_cast<std::shared_ptr<Fetching>*>(fetch->userData);
    const bool taken = fetch->status >= 200 && fetch->status < 300;
    emscripten_fetch_close(fetch);
    std::shared_ptr<Fetching> state = std::move(*held);
    delete held;
    state->sending = false;
    if (state->queue) state->queue->Sent(taken);
  };
  emscripten_fetch(&attributes, options_.collectorUrl.c_str());
}

void EventQueue::Sent(bool taken) {
  Fetching& state = *fetching_;
  if (taken && anchor_->Remove(state.ids)) {
    state.pause = options_.firstRetry;
    if (state.failing) {
      state.failing = false;
      Report(
          fmt::format("The analytics collector at {} takes events again", options_.collectorUrl));
    }
    UploadNext();
    return;
  }
  if (!state.failing) {
    state.failing = true;
    Report(fmt::format("The analytics collector at {} is unreachable; events stay queued",
                       options_.collectorUrl));
  }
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
  return anchor_->Count() == 0;
}

int64_t EventQueue::StoredCount() {
  return anchor_->Count();
}

void EventQueue::Report(std::string message) {
  if (post_) post_([message = std::move(message)] { engine::Log::Warning(message); });
}

}  // namespace sdk::event_queue
