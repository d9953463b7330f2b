// Preferences kept in memory, with the SQLite file that stores them between runs.
#include "engine/base/preferences.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <limits>
#include <system_error>
#include <utility>

#include "engine/base/log.h"

namespace engine {
namespace {

enum class Kind : int { String = 0, Int = 1 };

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct Column {
  std::string_view name;
  std::string_view type;
  bool primaryKey;
};

// The only table layout accepted; anything else under the name is someone else's data
constexpr Column kColumns[] = {{"key", "TEXT", true},
                               {"kind", "INTEGER", false},
                               {"text", "TEXT", false},
                               {"number", "INTEGER", false}};

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, text TEXT, "
    "number INTEGER) WITHOUT ROWID";

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  return Statement(statement);
}

// Runs a statement that returns no rows and leaves it ready for the next use
bool StepToEnd(sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

bool Run(sqlite3* db, const char* sql) {
  Statement statement = Prepare(db, sql);
  return statement && StepToEnd(statement.get());
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return {text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Empty when SQLite finds the file sound; otherwise its description of the damage
std::string QuickCheckProblem(sqlite3* db) {
  Statement check = Prepare(db, "PRAGMA quick_check");
  if (!check) return sqlite3_errmsg(db);
  std::string problem;
  int rc;
  while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
    std::string_view line = ColumnText(check.get(), 0);
    if (line != "ok" && problem.empty()) problem = line;
  }
  if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
  return problem;
}

// Empty when the table is missing (created here) or has exactly the expected columns
std::string EnsureTable(sqlite3* db) {
  Statement info =
      Prepare(db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
  if (!info) return sqlite3_errmsg(db);
  size_t count = 0;
  bool matches = true;
  int rc;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    if (count < std::size(kColumns)) {
      const Column& expected = kColumns[count];
      matches = matches && ColumnText(info.get(), 0) == expected.name &&
                ColumnText(info.get(), 1) == expected.type &&
                (sqlite3_column_int(info.get(), 2) != 0) == expected.primaryKey;
    }
    ++count;
  }
  if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
  if (count == 0) return Run(db, kCreateTable) ? "" : sqlite3_errmsg(db);
  if (!matches || count != std::size(kColumns)) {
    return "table 'prefs' has columns other than (key, kind, text, number)";
  }
  return "";
}

}  // namespace

// The open database file and the statements that write to it
class Preferences::Store {
 public:
  // Fills `values` with the stored rows, or returns null and sets `error` leaving the file as it
  // was; nothing is written before the file has proved sound and ours
  // `busy` tells that another program held the file locked longer than `busyTimeoutMs`
  static std::unique_ptr<Store> Open(const std::filesystem::path& path, int busyTimeoutMs,
                                     ValueMap& values, std::string& error, bool& busy) {
    busy = false;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.string().c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) {
      error = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
      return nullptr;
    }
    // Another copy of the game or a backup tool may hold the file for a moment
    sqlite3_busy_timeout(db.get(), busyTimeoutMs);
    auto failed = [&db, &busy] {
      const int code = sqlite3_errcode(db.get());
      busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
      return nullptr;
    };
    error = QuickCheckProblem(db.get());
    // The default rollback journal rather than WAL: one file at rest, and SQLite syncs the folder
    // when it creates the journal, so with synchronous=FULL a committed Save survives power loss.
    // WAL's concurrent readers buy nothing for a store written on pause and quit.
    if (error.empty() && !Run(db.get(), "PRAGMA synchronous=FULL")) {
      error = sqlite3_errmsg(db.get());
    }
    if (error.empty()) error = EnsureTable(db.get());
    ValueMap loaded;
    if (error.empty()) error = Load(db.get(), loaded);
    if (!error.empty()) return failed();

    auto store = std::unique_ptr<Store>(new Store(std::move(db)));
    if (!store->upsert_ || !store->erase_ || !store->eraseAll_) {
      error = sqlite3_errmsg(store->db_.get());
      return nullptr;
    }
    values = std::move(loaded);
    return store;
  }

  // All or nothing: on failure the transaction is rolled back and `error` is set
  bool Write(const ChangeMap& changes, bool clearFirst, int busyTimeoutMs, std::string& error) {
    sqlite3* db = db_.get();
    sqlite3_busy_timeout(db, busyTimeoutMs);
    bool ok = Run(db, "BEGIN IMMEDIATE") && (!clearFirst || StepToEnd(eraseAll_.get()));
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
      ok = it->second ? Upsert(it->first, *it->second) : Erase(it->first);
    }
    ok = ok && Run(db, "COMMIT");
    if (!ok) {
      error = sqlite3_errmsg(db);
      if (!sqlite3_get_autocommit(db)) Run(db, "ROLLBACK");
    }
    return ok;
  }

 private:
  explicit Store(Database db)
      : db_(std::move(db)),
        upsert_(Prepare(db_.get(),
                        "INSERT INTO prefs(key, kind, text, number) VALUES(?1, ?2, ?3, ?4) "
                        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, "
                        "text = excluded.text, number = excluded.number")),
        erase_(Prepare(db_.get(), "DELETE FROM prefs WHERE key = ?1")),
        eraseAll_(Prepare(db_.get(), "DELETE FROM prefs")) {}

  static std::string Load(sqlite3* db, ValueMap& values) {
    Statement rows = Prepare(db, "SELECT key, kind, text, number FROM prefs");
    if (!rows) return sqlite3_errmsg(db);
    sqlite3_stmt* row = rows.get();
    int rc;
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
      if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return "a row has a key that is not text";
      std::string key(ColumnText(row, 0));
      sqlite3_int64 kind = sqlite3_column_int64(row, 1);
      if (kind == static_cast<int>(Kind::String) && sqlite3_column_type(row, 2) == SQLITE_TEXT) {
        values.emplace(std::move(key), std::string(ColumnText(row, 2)));
        continue;
      }
      sqlite3_int64 number = sqlite3_column_int64(row, 3);
      if (kind == static_cast<int>(Kind::Int) && sqlite3_column_type(row, 3) == SQLITE_INTEGER &&
          number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
        values.emplace(std::move(key), static_cast<int>(number));
        continue;
      }
      return fmt::format("the row for key '{}' holds no valid string or int", key);
    }
    return rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
  }

  bool Upsert(std::string_view key, const Value& value) {
    sqlite3_stmt* statement = upsert_.get();
    BindText(statement, 1, key);
    if (const auto* text = std::get_if<std::string>(&value)) {
      sqlite3_bind_int(statement, 2, static_cast<int>(Kind::String));
      BindText(statement, 3, *text);
    } else {
      sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Int));
      sqlite3_bind_int(statement, 4, std::get<int>(value));
    }
    return StepToEnd(statement);
  }

  bool Erase(std::string_view key) {
    BindText(erase_.get(), 1, key);
    return StepToEnd(erase_.get());
  }

  Database db_;
  Statement upsert_;
  Statement erase_;
  Statement eraseAll_;
};

Preferences::Preferences(std::filesystem::path path, int busyTimeoutMs)
    : path_(std::move(path)), wantsFile_(true) {
  std::string error;
  std::error_code folderError;
  if (path_.empty()) {
    error = "no file name given";
  } else if (path_.has_parent_path()) {
    std::filesystem::create_directories(path_.parent_path(), folderError);
    if (folderError) error = "cannot create its folder: " + folderError.message();
  }
  bool busy = false;
  if (error.empty()) store_ = Store::Open(path_, busyTimeoutMs, values_, error, busy);
  if (busy) {
    retryOpen_ = true;
    Log::Error(
        fmt::format("Preferences file '{}' is busy ({}); starting from defaults and trying the "
                    "file again at the next save",
                    path_.string(), error));
  } else if (!store_) {
    Log::Error(
        fmt::format("Preferences file '{}' cannot be used ({}); keeping values in memory "
                    "only and leaving the file as it is",
                    path_.string(), error));
  }
}

bool Preferences::RetryOpen(int busyTimeoutMs, std::string& error) {
  ValueMap stored;
  bool busy = false;
  store_ = Store::Open(path_, busyTimeoutMs, stored, error, busy);
  if (!store_) {
    retryOpen_ = busy;
    return false;
  }
  retryOpen_ = false;
  // This run started from defaults: what it set wins, and a stored value it replaces is kept
  // under another key rather than lost
  ChangeMap copies;
  std::string kept;
  for (const auto& [key, change] : changes_) {
    auto old = stored.find(key);
    if (old == stored.end() || (change && *change == old->second)) continue;
    const std::string copy = key + std::string(kReplacedSuffix);
    if (changes_.contains(copy)) continue;
    values_.insert_or_assign(copy, old->second);
    copies.insert_or_assign(copy, old->second);
    kept += (kept.empty() ? "" : ", ") + copy;
  }
  changes_.merge(copies);
  if (!clearStored_) {
    for (auto& [key, value] : stored) {
      if (!changes_.contains(key)) values_.emplace(key, std::move(value));
    }
  }
  Log::Warning(
      fmt::format("Preferences file '{}' is free again; saving to it{}", path_.string(),
                  kept.empty() ? "" : "; the stored values replaced are kept under " + kept));
  return true;
}

Preferences::Preferences() = default;
Preferences::~Preferences() = default;

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  const auto* text = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return text ? *text : std::string(defaultValue);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
  Remember(key, std::string(value));
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  const int* number = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
  return number ? *number : defaultValue;
}

void Preferences::SetInt(std::string_view key, int value) {
  values_.insert_or_assign(std::string(key), value);
  Remember(key, value);
}

bool Preferences::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void Preferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Remember(key, std::nullopt);
}

void Preferences::DeleteAll() {
  values_.clear();
  changes_.clear();
  clearStored_ = store_ != nullptr || retryOpen_;
}

bool Preferences::Save(int busyTimeoutMs) {
  std::string error = "the file could not be used when it was opened";
  if (!store_ && retryOpen_ && !RetryOpen(busyTimeoutMs, error)) {
    if (!saveErrorLogged_) {
      Log::Error(fmt::format("Preferences not saved to '{}': {}; trying again at the next save",
                             path_.string(), error));
      saveErrorLogged_ = true;
    }
    return false;
  }
  bool nothingToWrite = changes_.empty() && !clearStored_;
  if (store_ && (nothingToWrite || store_->Write(changes_, clearStored_, busyTimeoutMs, error))) {
    changes_.clear();
    clearStored_ = false;
    return true;
  }
  if (wantsFile_ && !saveErrorLogged_) {
    // A file that could not be used at start has kept nothing to write later
    Log::Error(fmt::format("Preferences not saved to '{}': {}{}", path_.string(), error,
                           store_ ? "; the changes are kept for the next save" : ""));
    saveErrorLogged_ = true;
  }
  return false;
}

bool Preferences::HasPendingChanges() const {
  return !changes_.empty() || clearStored_;
}

bool Preferences::IsPersistent() const {
  return store_ != nullptr;
}

void Preferences::Remember(std::string_view key, std::optional<Value> value) {
  // Without a file there is nothing to write later
  if (store_ || retryOpen_) changes_.insert_or_assign(std::string(key), std::move(value));
}

}  // namespace engine
