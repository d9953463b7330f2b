/*
 * Stores batches of JSON events in an SQLite table and tells how many were new. The constructor
 * opens the file and prepares the table, leaving a failure in error_, which callers should check
 * before they use Store. Store validates a whole batch before it writes, then inserts it as one
 * transaction under the mutex, because all callers share one connection.
 */
#include "tools/services/collected_events.h"

#include <chrono>

namespace tools::services {
namespace {

// The primary key on uid is what lets the insert below skip a record that is already there. An
// existing table is kept with its rows.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    "uid TEXT PRIMARY KEY, source TEXT NOT NULL, kind TEXT, name TEXT, "
    "logged_at INTEGER, received_at INTEGER NOT NULL, record TEXT NOT NULL)";

// Gives an empty string for a missing field or one that is not a string, which Store takes as
// absent for id and source.
std::string TextOf(const nlohmann::json& record, const char* field) {
  if (!record.is_object() || !record.contains(field) || !record[field].is_string()) return {};
  return record[field].get<std::string>();
}

}  // namespace

CollectedEvents::CollectedEvents(const std::filesystem::path& file) {
  // The chain stops at the first step that fails, so the message belongs to that step.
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

int CollectedEvents::Store(const nlohmann::json& batch) {
  if (!batch.is_object() || !batch.contains("events") || !batch["events"].is_array()) return -1;
  // Checking everything first means -1 leaves the table untouched. An empty list passes and stores
  // 0.
  for (const auto& event : batch["events"]) {
    if (!event.is_object() || TextOf(event, "id").empty() || TextOf(event, "source").empty()) {
      return -1;
    }
  }
  // One time in milliseconds since the epoch, shared by the whole batch.
  const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  // Transactions and sqlite3_changes belong to the connection, so a second thread in here would
  // mix its rows and counts into this batch.
  std::lock_guard lock(mutex_);
  sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db_,
                     "INSERT OR IGNORE INTO events (uid, source, kind, name, logged_at, "
                     "received_at, record) VALUES (?, ?, ?, ?, ?, ?, ?)",
                     -1, &insert, nullptr);
  int stored = 0;
  for (const auto& event : batch["events"]) {
    const nlohmann::json record = event.value("record", nlohmann::json::object());
    const std::string texts[] = {TextOf(event, "id"), TextOf(event, "source"),
                                 TextOf(record, "kind"), TextOf(record, "name"), record.dump()};
    // SQL parameters count from 1: texts 0 to 3 go to 1 to 4, the two integers take 5 and 6, and
    // the record's text goes to 7.
    for (int i = 0; i < 4; ++i) {
      sqlite3_bind_text(insert, i + 1, texts[i].c_str(), -1, SQLITE_TRANSIENT);
    }
    sqlite3_bind_int64(insert, 5, event.value("time", 0LL));
    sqlite3_bind_int64(insert, 6, now);
    sqlite3_bind_text(insert, 7, texts[4].c_str(), -1, SQLITE_TRANSIENT);
    // A skipped duplicate also ends in SQLITE_DONE but changes 0 rows, so three events with one
    // known id count as 2.
    if (sqlite3_step(insert) == SQLITE_DONE) stored += sqlite3_changes(db_);
    // The statement must be reset before the next event's values can be bound.
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  return stored;
}

}  // namespace tools::services
