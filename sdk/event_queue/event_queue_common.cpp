// What the threaded and the browser queue share: the database name, record ids and the commit
// of a push.
#include <fmt/format.h>

#include <cstdint>

#include "sdk/event_queue/event_queue.h"

namespace sdk::event_queue {

std::string EventQueue::Database() const {
  if (!options_.file.empty()) return options_.file.string();
  return fmt::format("file:crew-escape-queue-{}?mode=memory&cache=shared",
                     reinterpret_cast<uintptr_t>(this));
}

std::string EventQueue::NewUid() {
  return fmt::format("{:016x}{:016x}", uidRandom_(), uidRandom_());
}

void EventQueue::Push(std::string_view source, nlohmann::json record) {
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  const std::vector<QueuedEvent> batch{{NewUid(), std::string(source), now, record.dump()}};
  const std::optional<int64_t> dropped = anchor_->Insert(batch, options_.maxStored);
  if (!dropped) {
    Report(fmt::format("The analytics queue lost 1 record: {}", anchor_->error()));
    return;
  }
  if (*dropped > 0) {
    Report(fmt::format("The analytics queue is full; dropped its {} oldest records", *dropped));
  }
  RecordsAdded();
}

}  // namespace sdk::event_queue
