/*
 * Stores, reads, deletes and sets aside queued records with SQL on one SQLite connection. Each
 * public operation hands its work as a lambda to Call, which takes the mutex, opens the file if it
 * is closed and runs the lambda; the writing ones wrap their statements in Write as well. A
 * failing step calls Failed, which fills error_, code_ and damaged_, and returns an empty value.
 * Call then reads damaged_ to choose between a second attempt on a new file and handing error_
 * back, so these fields hold good only under the mutex.
 */
#include "sdk/event_queue/event_store.h"

#include <nlohmann/json.hpp>

namespace sdk::event_queue {
namespace {

using engine::sqlite::Statement;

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
  // A failure here is not fatal: db_ stays closed and the next Call tries to open it again.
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
    // Open has already tried to move a damaged file aside, so its failure ends the call without a
    // second attempt.
    if (!db_ && !Open()) break;
    std::optional<T> value = step();
    if (value) return {std::move(value), {}};
    // MoveAside closes db_, so the second attempt opens a new, empty queue. A Remove repeated
    // there succeeds with a count of 0.
    if (!damaged_ || !MoveAside(error_)) break;
  }
  return {std::nullopt, error_};
}

// Call this right after the failing statement, before another one replaces the connection's error.
// The result is false in each case, so that a step can note the error and give up in one return.
bool EventStore::Failed() {
  error_ = db_.ErrorMessage();
  code_ = db_.ErrorCode();
  damaged_ = code_ == SQLITE_CORRUPT || code_ == SQLITE_NOTADB;
  return false;
}

bool EventStore::Exec(const char* sql) {
  return db_.Exec(sql) || Failed();
}

template <typename Body>
bool EventStore::Write(Body body) {
  engine::sqlite::Transaction transaction(db_);
  if (!transaction) return Failed();
  // A body that returns false has noted its own error, and the commit is skipped; only a failed
  // commit is noted here.
  return body() && (transaction.Commit() || Failed());
}

int64_t EventStore::Changes() const {
  return db_.Changes();
}

StoreResult<int64_t> EventStore::Insert(const std::vector<QueuedEvent>& events, int64_t keep) {
  return Call<int64_t>([&]() -> std::optional<int64_t> {
    int64_t dropped = 0;
    const bool written = Write([&] {
      // uid is UNIQUE, so a record already stored is passed over instead of failing the whole
      // transaction.
      Statement insert(db_,
                       "INSERT OR IGNORE INTO queued_events (uid, source, logged_at, record) "
                       "VALUES (?, ?, ?, ?)");
      if (!insert) return Failed();
      for (const QueuedEvent& event : events) {
        insert.Bind(1, event.uid);
        insert.Bind(2, event.source);
        insert.Bind(3, event.loggedAt);
        insert.Bind(4, event.record);
        if (!insert.Run()) return Failed();
      }
      // This runs at every push: counting the rows reads each page once, where stepping past
      // `keep` rows to find the oldest to keep would cost every row
      Statement trim(db_,
                     "DELETE FROM queued_events WHERE id IN (SELECT id FROM queued_events ORDER "
                     "BY id LIMIT max((SELECT COUNT(*) FROM queued_events) - ?, 0))");
      if (!trim) return Failed();
      // With 1005 rows and a keep of 1000 the limit is 5, and the five lowest ids go. With 900
      // rows max gives 0; a negative LIMIT would mean no limit in SQLite and empty the table.
      trim.Bind(1, keep);
      if (!trim.Run()) return Failed();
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
    // One parameter carries a list of any length as a JSON array. With nothing held it is [], and
    // NOT IN then lets every source through.
    select.Bind(1, nlohmann::json(held).dump());
    select.Bind(2, limit);
    std::vector<StoredEvent> found;
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
      StoredEvent row;
      row.id = select.Int64(0);
      row.event.uid = select.Text(1);
      row.event.source = select.Text(2);
      row.event.loggedAt = select.Int64(3);
      row.event.record = select.Text(4);
      found.push_back(std::move(row));
    }
    // Rows read before an error are thrown away, so a partial list is not taken for the whole
    // answer.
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
        remove.Bind(1, id);
        if (!remove.Run()) return Failed();
        // An id that is no longer stored adds 0 and is no error.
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
        copy.Bind(1, reason);
        copy.Bind(2, now);
        copy.Bind(3, id);
        // The copy reads the row from queued_events, so it has to run before the delete.
        if (!copy.Run()) return Failed();
        remove.Bind(1, id);
        if (!remove.Run()) return Failed();
        moved += Changes();
      }
      Statement trim(db_,
                     "DELETE FROM set_aside_events WHERE id IN (SELECT id FROM set_aside_events "
                     "ORDER BY id LIMIT max((SELECT COUNT(*) FROM set_aside_events) - ?, 0))");
      if (!trim) return Failed();
      // moved is already counted, so side-table rows trimmed here do not lower it.
      trim.Bind(1, keep);
      return trim.Run() || Failed();
    });
    return written ? std::optional(moved) : std::nullopt;
  });
}

std::optional<int64_t> EventStore::CountRows(const char* sql) {
  Statement count(db_, sql);
  // COUNT(*) gives one row even for an empty table, so no row means a failure, not zero.
  if (count && count.Step() == SQLITE_ROW) {
    return count.Int64(0);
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
