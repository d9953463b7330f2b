// What the threaded and the browser queue share on the storing side: record ids, the commit of
// a push, the records that wait in memory while the file fails, and the counts.
#include <fmt/format.h>

#include <cstdint>

#include "engine/base/log.h"
#include "sdk/event_queue/event_queue.h"

namespace sdk::event_queue {

std::string EventQueue::Name() const {
  return options_.file.empty() ? std::string("in memory") : options_.file.string();
}

std::string EventQueue::NewUid() {
  return fmt::format("{:016x}{:016x}", uidRandom_(), uidRandom_());
}

void EventQueue::Push(std::string_view source, nlohmann::json record) {
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  bool waiting = false;
  int64_t dropped = 0;
  {
    std::lock_guard lock(pendingMutex_);
    waiting = !pending_.empty();
    pending_.push_back({NewUid(), std::string(source), now, record.dump()});
    // In memory the queue keeps the file's limit
    for (; static_cast<int64_t>(pending_.size()) > options_.maxStored; ++dropped) {
      pending_.pop_front();
      ++pendingFront_;
    }
  }
  if (dropped > 0) {
    Report(fmt::format("The analytics queue is full; dropped its {} oldest records", dropped));
  }
  // While records wait, the uploader tries the file again and may wait for it; the game thread
  // waits for a busy file once only, when they start to wait
  if (!waiting) StorePending();
  RecordsAdded();
}

bool EventQueue::StorePending() {
  std::lock_guard commit(commitMutex_);
  std::vector<QueuedEvent> records;
  uint64_t first = 0;
  {
    std::lock_guard lock(pendingMutex_);
    if (pending_.empty()) return true;
    records.assign(pending_.begin(), pending_.end());
    first = pendingFront_;
  }
  const StoreResult<int64_t> dropped = store_->Insert(records, options_.maxStored);
  size_t waiting = 0;
  {
    std::lock_guard lock(pendingMutex_);
    if (dropped) {
      // Pushes made meanwhile wait on; records dropped for the limit meanwhile are gone already
      for (; !pending_.empty() && pendingFront_ < first + records.size(); ++pendingFront_) {
        pending_.pop_front();
      }
    } else {
      pendingError_ = dropped.error;
    }
    waiting = pending_.size();
  }
  if (!dropped) {
    StoreFails(
        fmt::format("The analytics queue {} cannot store records ({}); {} wait in memory "
                    "and are tried again",
                    Name(), dropped.error, waiting));
    return false;
  }
  StoreWorks();
  if (*dropped > 0) {
    Report(fmt::format("The analytics queue is full; dropped its {} oldest records", *dropped));
  }
  return true;
}

void EventQueue::StoreLastPending() {
  if (StorePending()) return;
  std::lock_guard lock(pendingMutex_);
  // The game's main-thread queue is not drained after the quit: this line goes straight out
  engine::Log::Warning(fmt::format(
      "The analytics queue {} could not store the last {} records of this run ({}); they are "
      "lost",
      Name(), pending_.size(), pendingError_));
}

bool EventQueue::Pending() {
  std::lock_guard lock(pendingMutex_);
  return !pending_.empty();
}

bool EventQueue::Empty() {
  if (Pending()) return false;
  const StoreResult<int64_t> count = store_->Count();
  return count && *count == 0;
}

void EventQueue::StoreFails(std::string message) {
  if (!storeFailing_.exchange(true)) Report(std::move(message));
}

void EventQueue::StoreWorks() {
  if (storeFailing_.exchange(false)) {
    Report(fmt::format("The analytics queue {} works again", Name()));
  }
}

int64_t EventQueue::StoredCount() {
  const StoreResult<int64_t> count = store_->Count();
  return count ? *count : -1;
}

int64_t EventQueue::SetAsideCount() {
  const StoreResult<int64_t> count = store_->SetAsideCount();
  return count ? *count : -1;
}

void EventQueue::Report(std::string message) {
  if (post_) post_([message = std::move(message)] { engine::Log::Warning(message); });
}

}  // namespace sdk::event_queue
