// The queue's database name and record ids, the same in the threaded and the browser queue.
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

}  // namespace sdk::event_queue
