// The SQLite file under the event queue: each record is written once, in a transaction, and
// removed only after the collector took it; a record the collector refused, or that cannot be
// read, moves to a side table of the same file and is never sent again. One connection serves
// both threads of the queue, a call at a time. A file that is no sound queue (not a database,
// damaged, a folder, a table of another layout under one of its names) is moved aside and a new
// queue started in its place; a file that is busy or fails is tried again at the next call.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/sqlite.h"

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

// A call's value, or why there is none
template <typename T>
struct StoreResult {
  std::optional<T> value;
  std::string error;

  explicit operator bool() const { return value.has_value(); }
  const T& operator*() const { return *value; }
  const T* operator->() const { return &*value; }
};

class EventStore {
 public:
  // A file another program holds locked is waited for this long at each call
  static constexpr std::chrono::milliseconds kBusyWait{100};
  // A damaged file is kept under its name with this added (its -wal beside it likewise)
  static constexpr std::string_view kDamagedSuffix = ".damaged";

  // Hears, once each time, that a damaged file was moved aside or could not be
  using Notice = std::function<void(std::string)>;

  // `file` empty: the store lives in memory for this run only
  explicit EventStore(std::filesystem::path file, std::chrono::milliseconds busyWait = kBusyWait,
                      Notice notice = {});
  ~EventStore();
  EventStore(const EventStore&) = delete;
  EventStore& operator=(const EventStore&) = delete;

  // Commits the records and removes the oldest beyond `keep` in one transaction; how many old
  // records went
  StoreResult<int64_t> Insert(const std::vector<QueuedEvent>& events, int64_t keep);
  // The oldest records of the sources not in `held`
  StoreResult<std::vector<StoredEvent>> Oldest(int limit, const std::vector<std::string>& held);
  // All of them or none; how many there were
  StoreResult<int64_t> Remove(const std::vector<int64_t>& ids);
  // Moves the records to the side table, saying why, and keeps its newest `keep` rows; all of
  // them or none
  StoreResult<int64_t> SetAside(const std::vector<int64_t>& ids, std::string_view reason,
                                int64_t keep);
  StoreResult<int64_t> Count();
  StoreResult<int64_t> SetAsideCount();

 private:
  // Runs `step` on an open file; a file found damaged on the way is moved aside and the step
  // tried once more on the new one
  template <typename T, typename Step>
  StoreResult<T> Call(Step step);
  // Opens the file, moving a damaged one aside; false leaves it closed with `error_` set
  bool Open();
  bool OpenFile();
  // Empty when the open file is a sound queue; else what is wrong with it (`damaged_` tells
  // whether that is damage rather than a passing failure)
  std::string CheckFile();
  std::string CheckPages();
  std::string CheckLayout();
  std::string CheckIds();
  // Failed(), and why
  std::string Failure();
  bool MoveAside(const std::string& why);
  void Close();

  bool Exec(const char* sql);
  // Runs `body` in one write transaction: all of it, or nothing when a step fails
  template <typename Body>
  bool Write(Body body);
  // Notes why the last statement failed
  bool Failed();
  int64_t Changes() const;
  std::optional<int64_t> CountRows(const char* sql);

  std::filesystem::path file_;
  std::chrono::milliseconds busyWait_;
  Notice notice_;
  std::mutex mutex_;
  engine::sqlite::Database db_;
  // Why the last call failed, and whether the file is damaged rather than busy or failing
  std::string error_;
  int code_ = SQLITE_OK;
  bool damaged_ = false;
  bool asideFailureNoticed_ = false;
};

}  // namespace sdk::event_queue
