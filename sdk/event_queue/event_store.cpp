#include "sdk/event_queue/event_store.h"

#include <nlohmann/json.hpp>

namespace sdk::event_queue {
namespace {

struct Statement {
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
  ~Statement() { sqlite3_finalize(handle); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* handle = nullptr;
};

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

}  // namespace

EventStore::EventStore(const std::string& database) {
  const int flags =
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(database.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return;
  }
  sqlite3_busy_timeout(db_, 5000);
  // WAL with normal syncing keeps every committed record across a crash of the game
  if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") ||
      !Exec("CREATE TABLE IF NOT EXISTS queued_events ("
            "id INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT NOT NULL UNIQUE, "
            "source TEXT NOT NULL, logged_at INTEGER NOT NULL, record TEXT NOT NULL)")) {
    return;
  }
}

EventStore::~EventStore() {
  sqlite3_close_v2(db_);
}

bool EventStore::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error_ = message ? message : sqlite3_errmsg(db_);
  sqlite3_free(message);
  return false;
}

std::optional<int64_t> EventStore::Insert(const std::vector<QueuedEvent>& events, int64_t keep) {
  if (!error_.empty() || !Exec("BEGIN IMMEDIATE")) return std::nullopt;
  const auto failed = [this]() -> std::optional<int64_t> {
    error_ = sqlite3_errmsg(db_);
    Exec("ROLLBACK");
    return std::nullopt;
  };
  Statement insert(db_,
                   "INSERT OR IGNORE INTO queued_events (uid, source, logged_at, record) "
                   "VALUES (?, ?, ?, ?)");
  for (const QueuedEvent& event : events) {
    BindText(insert.handle, 1, event.uid);
    BindText(insert.handle, 2, event.source);
    sqlite3_bind_int64(insert.handle, 3, event.loggedAt);
    BindText(insert.handle, 4, event.record);
    if (sqlite3_step(insert.handle) != SQLITE_DONE) return failed();
    sqlite3_reset(insert.handle);
  }
  // This runs at every push: counting the rows reads each page once, where stepping past `keep`
  // rows to find the oldest to keep would cost every row
  Statement trim(db_,
                 "DELETE FROM queued_events WHERE id IN (SELECT id FROM queued_events ORDER BY id "
                 "LIMIT max((SELECT COUNT(*) FROM queued_events) - ?, 0))");
  sqlite3_bind_int64(trim.handle, 1, keep);
  if (sqlite3_step(trim.handle) != SQLITE_DONE) return failed();
  const int64_t dropped = sqlite3_changes(db_);
  if (!Exec("COMMIT")) return std::nullopt;
  return dropped;
}

std::vector<StoredEvent> EventStore::Oldest(int limit, const std::vector<std::string>& held) {
  std::vector<StoredEvent> found;
  if (!error_.empty()) return found;
  Statement select(db_,
                   "SELECT id, uid, source, logged_at, record FROM queued_events "
                   "WHERE source NOT IN (SELECT value FROM json_each(?)) ORDER BY id LIMIT ?");
  BindText(select.handle, 1, nlohmann::json(held).dump());
  sqlite3_bind_int(select.handle, 2, limit);
  while (sqlite3_step(select.handle) == SQLITE_ROW) {
    StoredEvent row;
    row.id = sqlite3_column_int64(select.handle, 0);
    row.event.uid = ColumnText(select.handle, 1);
    row.event.source = ColumnText(select.handle, 2);
    row.event.loggedAt = sqlite3_column_int64(select.handle, 3);
    row.event.record = ColumnText(select.handle, 4);
    found.push_back(std::move(row));
  }
  return found;
}

bool EventStore::Remove(const std::vector<int64_t>& ids) {
  if (!error_.empty() || !Exec("BEGIN IMMEDIATE")) return false;
  Statement remove(db_, "DELETE FROM queued_events WHERE id = ?");
  for (int64_t id : ids) {
    sqlite3_bind_int64(remove.handle, 1, id);
    sqlite3_step(remove.handle);
    sqlite3_reset(remove.handle);
  }
  return Exec("COMMIT");
}

int64_t EventStore::Count() {
  if (!error_.empty()) return 0;
  Statement count(db_, "SELECT COUNT(*) FROM queued_events");
  return sqlite3_step(count.handle) == SQLITE_ROW ? sqlite3_column_int64(count.handle, 0) : 0;
}

}  // namespace sdk::event_queue
