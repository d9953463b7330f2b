/*
 * Keeps events in one SQLite table whose primary key is the event's id. The constructor opens the
 * file and creates the table, leaving a failure in error_ for the owner to check before use. Store
 * and Count take the same mutex, so threads use the one connection in turn.
 */
#include "tools/services/collected_events.h"

#include <chrono>

namespace tools::services {
namespace {

using engine::sqlite::Statement;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    "uid TEXT PRIMARY KEY, source TEXT NOT NULL, kind TEXT, name TEXT, "
    "logged_at INTEGER, received_at INTEGER NOT NULL, record TEXT NOT NULL)";

}  // namespace

// error_ is declared before db_ and so already constructed when Open receives it; swapping the two
// members would break this.
CollectedEvents::CollectedEvents(const std::filesystem::path& file)
    : db_(engine::sqlite::Database::Open(file.string(), error_)) {
  if (!db_) return;
  if (!db_.Exec("PRAGMA journal_mode=WAL") || !db_.Exec(kSchema)) error_ = db_.ErrorMessage();
  db_.SetBusyTimeout(5000);
}

StoreResult CollectedEvents::Store(const std::vector<CollectedEvent>& events) {
  // Read once, so all rows of a batch share one time of receipt.
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  std::lock_guard lock(mutex_);
  engine::sqlite::Transaction transaction(db_);
  if (!transaction) return {0, db_.ErrorMessage()};
  Statement insert(db_,
                   "INSERT OR IGNORE INTO events (uid, source, kind, name, logged_at, "
                   "received_at, record) VALUES (?, ?, ?, ?, ?, ?, ?)");
  bool ok = static_cast<bool>(insert);
  int stored = 0;
  for (size_t i = 0; ok && i < events.size(); ++i) {
    const CollectedEvent& event = events[i];
    insert.Bind(1, event.uid);
    insert.Bind(2, event.source);
    insert.Bind(3, event.kind);
    insert.Bind(4, event.name);
    insert.Bind(5, event.loggedAt);
    insert.Bind(6, now);
    insert.Bind(7, event.record);
    ok = insert.Run();
    // An ignored insert changes 0 rows: three events, one of them with a known id, give 2.
    if (ok) stored += static_cast<int>(db_.Changes());
  }
  // Commit is tried only after every insert has run.
  if (!ok || !transaction.Commit()) return {0, db_.ErrorMessage()};
  return {stored, {}};
}

int64_t CollectedEvents::Count() {
  std::lock_guard lock(mutex_);
  Statement count(db_, "SELECT count(*) FROM events");
  // -1 tells a failed query from an empty table, which gives 0.
  return count && count.Step() == SQLITE_ROW ? count.Int64(0) : -1;
}

}  // namespace tools::services
