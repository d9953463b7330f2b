// The SQLite table under the event queue: each record is written once, in a transaction, and
// removed only after the collector took it. Each thread of the queue opens its own store.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sdk::event_queue {

struct QueuedEvent {
  // Unique across runs: the collector keeps a record it sees twice once
  std::string uid;
  std::string source;
  // Milliseconds since 1970 when the game logged it
  int64_t loggedAt = 0;
  // JSON text
  std::string record;
};

struct StoredEvent {
  int64_t id = 0;
  QueuedEvent event;
};

class EventStore {
 public:
  // `database` is a file path, or an SQLite URI for a store shared in memory
  explicit EventStore(const std::string& database);
  ~EventStore();
  EventStore(const EventStore&) = delete;
  EventStore& operator=(const EventStore&) = delete;

  // Empty when the store is usable; else why not
  const std::string& error() const { return error_; }
  // Commits the records and removes the oldest beyond `keep` in one transaction; returns how
  // many old records went, or nothing when the records could not be committed
  std::optional<int64_t> Insert(const std::vector<QueuedEvent>& events, int64_t keep);
  // The oldest records of the sources not in `heldSources`
  std::vector<StoredEvent> Oldest(int limit, const std::vector<std::string>& heldSources);
  bool Remove(const std::vector<int64_t>& ids);
  int64_t Count();

 private:
  bool Exec(const char* sql);

  sqlite3* db_ = nullptr;
  std::string error_;
};

}  // namespace sdk::event_queue
