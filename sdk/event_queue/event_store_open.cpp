// Opening the queue's file: the checks that tell a sound queue from a damaged or foreign file,
// and the move that puts such a file aside for a new queue.
#include <fmt/format.h>

#include <system_error>

#include "sdk/event_queue/event_store.h"

namespace sdk::event_queue {
namespace {

namespace fs = std::filesystem;
using engine::sqlite::Statement;

struct Table {
  const char* name;
  const char* columns;
};

// The layouts the queue writes; SQLite keeps each as "CREATE TABLE name (columns)"
constexpr Table kTables[] = {
    {"queued_events",
     "id INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT NOT NULL UNIQUE, source TEXT NOT NULL, "
     "logged_at INTEGER NOT NULL, record TEXT NOT NULL"},
    {"set_aside_events",
     "id INTEGER PRIMARY KEY, uid TEXT, source TEXT, logged_at INTEGER, record TEXT, "
     "reason TEXT NOT NULL, set_aside_at INTEGER NOT NULL"},
};
// The index behind queued_events' UNIQUE uid, and the table of SQLite's own behind its
// AUTOINCREMENT id
constexpr const char* kUidIndex = "sqlite_autoindex_queued_events_1";
constexpr const char* kSequenceTable = "CREATE TABLE sqlite_sequence(name,seq)";

// Errors after which the same file may work: a lock, the disk. Running out of memory is not one:
// reading a file this small runs out of it only when the file claims sizes it does not have
bool Passing(int code) {
  switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_INTERRUPT:
    case SQLITE_PROTOCOL:
      return true;
    default:
      return false;
  }
}

std::string Created(const Table& table) {
  return fmt::format("CREATE TABLE {} ({})", table.name, table.columns);
}

}  // namespace

void EventStore::Close() {
  db_.Close();
}

bool EventStore::Open() {
  if (file_.empty()) return OpenFile();
  std::error_code error;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), error);
  if (error) {
    error_ = "its folder cannot be created: " + error.message();
    return false;
  }
  if (fs::exists(file_, error) && !fs::is_regular_file(file_, error)) {
    return MoveAside("it is not a file") && OpenFile();
  }
  if (OpenFile()) return true;
  return damaged_ && MoveAside(error_) && OpenFile();
}

bool EventStore::OpenFile() {
  const std::string name = file_.empty() ? ":memory:" : file_.string();
  db_ = engine::sqlite::Database::Open(name, error_);
  if (!db_) return false;
  db_.SetBusyTimeout(static_cast<int>(busyWait_.count()));
  code_ = SQLITE_OK;
  // WAL with normal syncing keeps every committed record across a crash of the game
  if (Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL")) error_ = CheckFile();
  if (code_ == SQLITE_OK && error_.empty()) return true;
  // The statements here are the queue's own: any error but a passing one (a lock, the disk) comes
  // from the file, such as a format of a later SQLite or a schema it cannot read
  damaged_ = damaged_ || !Passing(code_);
  Close();
  return false;
}

std::string EventStore::CheckFile() {
  for (auto check : {&EventStore::CheckPages, &EventStore::CheckLayout, &EventStore::CheckIds}) {
    std::string problem = (this->*check)();
    if (!problem.empty()) return problem;
  }
  return "";
}

std::string EventStore::Failure() {
  Failed();
  return error_;
}

std::string EventStore::CheckPages() {
  // The whole check, indexes included, where the quick one would leave an index that no longer
  // matches its table to fail a removal later; it reads a full queue in about 10 ms
  Statement check(db_, "PRAGMA integrity_check");
  if (!check) return Failure();
  std::string problem;
  int rc;
  while ((rc = check.Step()) == SQLITE_ROW) {
    if (problem.empty() && check.Text(0) != "ok") {
      problem = check.Text(0);
    }
  }
  if (rc != SQLITE_DONE) return Failure();
  damaged_ = !problem.empty();
  return problem;
}

std::string EventStore::CheckLayout() {
  // Nothing else may hang on the queue's tables, nor on the counter behind its ids: a trigger, an
  // index or a layout of another program would fail or change what the queue writes
  Statement schema(db_,
                   "SELECT type, name, sql FROM sqlite_schema WHERE tbl_name IN ('queued_events', "
                   "'set_aside_events', 'sqlite_sequence') OR name IN ('queued_events', "
                   "'set_aside_events')");
  if (!schema) return Failure();
  bool found[std::size(kTables)] = {};
  int rc;
  while ((rc = schema.Step()) == SQLITE_ROW) {
    const std::string_view type = schema.Text(0);
    const std::string_view name = schema.Text(1);
    const std::string_view sql = schema.Text(2);
    if (type == "index" && name == kUidIndex) continue;
    if (type == "table" && name == "sqlite_sequence" && sql == kSequenceTable) continue;
    bool ours = false;
    for (size_t i = 0; i < std::size(kTables); ++i) {
      if (type == "table" && name == kTables[i].name && sql == Created(kTables[i])) {
        ours = found[i] = true;
      }
    }
    if (!ours) {
      damaged_ = true;
      return fmt::format("it holds a {} '{}' of another layout", type, name);
    }
  }
  if (rc != SQLITE_DONE) return Failure();
  for (size_t i = 0; i < std::size(kTables); ++i) {
    if (!found[i] && !Exec(Created(kTables[i]).c_str())) return error_;
  }
  return "";
}

std::string EventStore::CheckIds() {
  // Each record takes the next id, and none is left once the largest was given: ids past 2^62,
  // which a record a microsecond would reach in 140000 years, come from damage, not from use
  constexpr int64_t kLargest = int64_t{1} << 62;
  Statement ids(db_,
                "SELECT max(coalesce((SELECT max(id) FROM queued_events), 0), coalesce((SELECT "
                "max(seq) FROM sqlite_sequence WHERE name = 'queued_events'), 0))");
  if (!ids || ids.Step() != SQLITE_ROW) return Failure();
  if (ids.Int64(0) < kLargest) return "";
  damaged_ = true;
  return "its record ids are used up";
}

bool EventStore::MoveAside(const std::string& why) {
  Close();
  if (file_.empty()) return false;
  const fs::path aside = file_.string() + std::string(kDamagedSuffix);
  std::error_code error;
  // One damaged copy is kept, the latest
  fs::remove_all(aside, error);
  fs::rename(file_, aside, error);
  if (error) {
    error_ = fmt::format("it is damaged ({}) and cannot be moved aside: {}", why, error.message());
    if (!asideFailureNoticed_ && notice_) {
      notice_(fmt::format("The analytics queue {} {}", file_.string(), error_));
    }
    asideFailureNoticed_ = true;
    return false;
  }
  // The journal belongs to the damaged file; a new file must not take it up
  for (const char* suffix : {"-wal", "-journal"}) {
    const fs::path journal = file_.string() + suffix;
    fs::remove_all(aside.string() + suffix, error);
    if (fs::exists(journal, error)) fs::rename(journal, aside.string() + suffix, error);
  }
  fs::remove(file_.string() + "-shm", error);
  asideFailureNoticed_ = false;
  if (notice_) {
    notice_(
        fmt::format("The analytics queue {} is damaged ({}); it is kept as {} and a new queue "
                    "is started",
                    file_.string(), why, aside.string()));
  }
  return true;
}

}  // namespace sdk::event_queue
