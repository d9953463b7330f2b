#include "sdk/event_queue/event_store.h"

#include <nlohmann/json.hpp>

#include "sdk/event_queue/sqlite_statement.h"

namespace sdk::event_queue {
namespace {

int64_t NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

EventStore::EventStore(std::filesystem::path file, std::chrono::milliseconds busyWait,
                       Notice notice)
    : file_(std::move(file)), busyWait_(busyWait), notice_(std::move(notice)) {
  std::lock_guard lock(mutex_);
  Open();
}

EventStore::~EventStore() {
  Close();
}

template <typename T, typename Step>
StoreResult<T> EventStore::Call(Step step) {
  std::lock_guard lock(mutex_);
  for (int attempt = 0; attempt < 2; ++attempt) {
    damaged_ = false;
    if (!db_ && !Open()) break;
    std::optional<T> value = step();
    if (value) return {std::move(value), {}};
    if (!damaged_ || !MoveAside(error_)) break;
  }
  return {std::nullopt, error_};
}

bool EventStore::Failed() {
  error_ = sqlite3_errmsg(db_);
  code_ = sqlite3_errcode(db_);
  damaged_ = code_ == SQLITE_CORRUPT || code_ == SQLITE_NOTADB;
  return false;
}

bool EventStore::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || Failed();
}

template <typename Body>
bool EventStore::Write(Body body) {
  if (!Exec("BEGIN IMMEDIATE")) return false;
  if (body() && Exec("COMMIT")) return true;
  // SQLite has already rolled back after some errors (a full disk); after others the
  // transaction is still open and would hold every later one up
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

int64_t EventStore::Changes() const {
  return sqlite3_changes64(db_);
}

StoreResult<int64_t> EventStore::Insert(const std::vector<QueuedEvent>& events, int64_t keep) {
  return Call<int64_t>([&]() -> std::optional<int64_t> {
    int64_t dropped = 0;
    const bool written = Write([&] {
      Statement insert(db_,
                       "INSERT OR IGNORE INTO queued_events (uid, source, logged_at, record) "
                       "VALUES (?, ?, ?, ?)");
      if (!insert) return Failed();
      for (const QueuedEvent& event : events) {
        BindText(insert.handle, 1, event.uid);
        BindText(insert.handle, 2, event.source);
        sqlite3_bind_int64(insert.handle, 3, event.loggedAt);
        BindText(insert.handle, 4, event.record);
        if (!StepToEnd(insert.handle)) return Failed();
      }
      // This runs at every push: counting the rows reads each page once, where stepping past
      // `keep` rows to find the oldest to keep would cost every row
      Statement trim(db_,
                     "DELETE FROM queued_events WHERE id IN (SELECT id FROM queued_events ORDER "
                     "BY id LIMIT max((SELECT COUNT(*) FROM queued_events) - ?, 0))");
      if (!trim) return Failed();
      sqlite3_bind_int64(trim.handle, 1, keep);
      if (!StepToEnd(trim.handle)) return Failed();
      dropped = Changes();
      return true;
    });
    return written ? std::optional(dropped) : std::nullopt;
  });
}

StoreResult<std::vector<StoredEvent>> EventStore::Oldest(int limit,
                                                         const std::vector<std::string>& held) {
  return Call<std::vector<StoredEvent>>([&]() -> std::optional<std::vector<StoredEvent>> {
    Statement select(db_,
                     "SELECT id, uid, source, logged_at, record FROM queued_events "
                     "WHERE source NOT IN (SELECT value FROM json_each(?)) ORDER BY id LIMIT ?");
    if (!select) {
      Failed();
      return std::nullopt;
    }
    BindText(select.handle, 1, nlohmann::json(held).dump());
    sqlite3_bind_int(select.handle, 2, limit);
    std::vector<StoredEvent> found;
    int rc;
    while ((rc = sqlite3_step(select.handle)) == SQLITE_ROW) {
      StoredEvent row;
      row.id = sqlite3_column_int64(select.handle, 0);
      row.event.uid = ColumnText(select.handle, 1);
      row.event.source = ColumnText(select.handle, 2);
      row.event.loggedAt = sqlite3_column_int64(select.handle, 3);
      row.event.record = ColumnText(select.handle, 4);
      found.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
      Failed();
      return std::nullopt;
    }
    return found;
  });
}

StoreResult<int64_t> EventStore::Remove(const std::vector<int64_t>& ids) {
  return Call<int64_t>([&]() -> std::optional<int64_t> {
    int64_t removed = 0;
    const bool written = Write([&] {
      Statement remove(db_, "DELETE FROM queued_events WHERE id = ?");
      if (!remove) return Failed();
      for (int64_t id : ids) {
        sqlite3_bind_int64(remove.handle, 1, id);
        if (!StepToEnd(remove.handle)) return Failed();
        removed += Changes();
      }
      return true;
    });
    return written ? std::optional(removed) : std::nullopt;
  });
}

StoreResult<int64_t> EventStore::SetAside(const std::vector<int64_t>& ids, std::string_view reason,
                                          int64_t keep) {
  return Call<int64_t>([&]() -> std::optional<int64_t> {
    int64_t moved = 0;
    const bool written = Write([&] {
      Statement copy(db_,
                     "INSERT INTO set_aside_events (uid, source, logged_at, record, reason, "
                     "set_aside_at) SELECT uid, source, logged_at, record, ?, ? FROM "
                     "queued_events WHERE id = ?");
      Statement remove(db_, "DELETE FROM queued_events WHERE id = ?");
      if (!copy || !remove) return Failed();
      const int64_t now = NowMilliseconds();
      for (int64_t id : ids) {
        BindText(copy.handle, 1, reason);
        sqlite3_bind_int64(copy.handle, 2, now);
        sqlite3_bind_int64(copy.handle, 3, id);
        if (!StepToEnd(copy.handle)) return Failed();
        sqlite3_bind_int64(remove.handle, 1, id);
        if (!StepToEnd(remove.handle)) return Failed();
        moved += Changes();
      }
      Statement trim(db_,
                     "DELETE FROM set_aside_events WHERE id IN (SELECT id FROM set_aside_events "
                     "ORDER BY id LIMIT max((SELECT COUNT(*) FROM set_aside_events) - ?, 0))");
      if (!trim) return Failed();
      sqlite3_bind_int64(trim.handle, 1, keep);
      return StepToEnd(trim.handle) || Failed();
    });
    return written ? std::optional(moved) : std::nullopt;
  });
}

std::optional<int64_t> EventStore::CountRows(const char* sql) {
  Statement count(db_, sql);
  if (count && sqlite3_step(count.handle) == SQLITE_ROW) {
    return sqlite3_column_int64(count.handle, 0);
  }
  Failed();
  return std::nullopt;
}

StoreResult<int64_t> EventStore::Count() {
  return Call<int64_t>([this] { return CountRows("SELECT COUNT(*) FROM queued_events"); });
}

StoreResult<int64_t> EventStore::SetAsideCount() {
  return Call<int64_t>([this] { return CountRows("SELECT COUNT(*) FROM set_aside_events"); });
}

}  // namespace sdk::event_queue
