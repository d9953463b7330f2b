#include "tools/services/collected_events.h"

#include <chrono>

namespace tools::services {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    "uid TEXT PRIMARY KEY, source TEXT NOT NULL, kind TEXT, name TEXT, "
    "logged_at INTEGER, received_at INTEGER NOT NULL, record TEXT NOT NULL)";

// With its length: a text holding a NUL is kept whole, not cut there
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

CollectedEvents::CollectedEvents(const std::filesystem::path& file) {
  if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK ||
      sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    error_ = sqlite3_errmsg(db_);
  }
  sqlite3_busy_timeout(db_, 5000);
}

CollectedEvents::~CollectedEvents() {
  sqlite3_close_v2(db_);
}

StoreResult CollectedEvents::Store(const std::vector<CollectedEvent>& events) {
  const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  std::lock_guard lock(mutex_);
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return {0, sqlite3_errmsg(db_)};
  }
  sqlite3_stmt* insert = nullptr;
  bool ok = sqlite3_prepare_v2(db_,
                               "INSERT OR IGNORE INTO events (uid, source, kind, name, logged_at, "
                               "received_at, record) VALUES (?, ?, ?, ?, ?, ?, ?)",
                               -1, &insert, nullptr) == SQLITE_OK;
  int stored = 0;
  for (size_t i = 0; ok && i < events.size(); ++i) {
    const CollectedEvent& event = events[i];
    BindText(insert, 1, event.uid);
    BindText(insert, 2, event.source);
    BindText(insert, 3, event.kind);
    BindText(insert, 4, event.name);
    sqlite3_bind_int64(insert, 5, event.loggedAt);
    sqlite3_bind_int64(insert, 6, now);
    BindText(insert, 7, event.record);
    ok = sqlite3_step(insert) == SQLITE_DONE;
    if (ok) stored += sqlite3_changes(db_);
    sqlite3_reset(insert);
  }
  std::string error = ok ? std::string() : sqlite3_errmsg(db_);
  sqlite3_finalize(insert);
  if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
  }
  if (!error.empty()) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return {0, error};
  }
  return {stored, {}};
}

int64_t CollectedEvents::Count() {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(db_, "SELECT count(*) FROM events", -1, &count, nullptr);
  const int64_t rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
  sqlite3_finalize(count);
  return rows;
}

}  // namespace tools::services
