// Preferences kept in memory, with the SQLite file that stores them between runs.
#include "engine/base/preferences.h"

#include <fmt/format.h>

#include <limits>
#include <system_error>
#include <utility>

#include "engine/base/log.h"
#include "engine/base/sqlite.h"

namespace engine {
namespace {

// These numbers are stored in the kind column, so changing them would make existing files
// unreadable or misread.
enum class Kind : int { String = 0, Int = 1 };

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

// The column order, names and types must agree with kColumns, or EnsureTable would reject on the
// next run the table it created itself.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, text TEXT, "
    "number INTEGER) WITHOUT ROWID";

// Empty when SQLite finds the file sound; otherwise its description of the damage
std::string QuickCheckProblem(const sqlite::Database& db) {
  sqlite::Statement check(db, "PRAGMA quick_check");
  if (!check) return db.ErrorMessage();
  std::string problem;
  int rc;
  while ((rc = check.Step()) == SQLITE_ROW) {
    std::string_view line = check.Text(0);
    if (line != "ok" && problem.empty()) problem = line;
  }
  if (rc != SQLITE_DONE) return db.ErrorMessage();
  return problem;
}

// Empty when the table is missing (created here) or has exactly the expected columns
std::string EnsureTable(sqlite::Database& db) {
  sqlite::Statement info(db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
  if (!info) return db.ErrorMessage();
  size_t count = 0;
  bool matches = true;
  int rc;
  while ((rc = info.Step()) == SQLITE_ROW) {
    if (count < std::size(kColumns)) {
      const Column& expected = kColumns[count];
      matches = matches && info.Text(0) == expected.name && info.Text(1) == expected.type &&
                (info.Int64(2) != 0) == expected.primaryKey;
    }
    ++count;
  }
  if (rc != SQLITE_DONE) return db.ErrorMessage();
  if (count == 0) return db.Exec(kCreateTable) ? "" : db.ErrorMessage();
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
    sqlite::Database db = sqlite::Database::Open(path.string(), error);
    if (!db) return nullptr;
    // Another copy of the game or a backup tool may hold the file for a moment
    db.SetBusyTimeout(busyTimeoutMs);
    error = QuickCheckProblem(db);
    // The default rollback journal rather than WAL: one file at rest, and SQLite syncs the folder
    // when it creates the journal, so with synchronous=FULL a committed Save survives power loss.
    // WAL's concurrent readers buy nothing for a store written on pause and quit.
    if (error.empty() && !db.Exec("PRAGMA synchronous=FULL")) error = db.ErrorMessage();
    if (error.empty()) error = EnsureTable(db);
    ValueMap loaded;
    if (error.empty()) error = Load(db, loaded);
    if (!error.empty()) {
      busy = db.ErrorCode() == SQLITE_BUSY || db.ErrorCode() == SQLITE_LOCKED;
      return nullptr;
    }

    auto store = std::unique_ptr<Store>(new Store(std::move(db)));
    if (!store->upsert_ || !store->erase_ || !store->eraseAll_) {
      error = store->db_.ErrorMessage();
      return nullptr;
    }
    values = std::move(loaded);
    return store;
  }

  // All or nothing: on failure the transaction is rolled back and `error` is set
  bool Write(const ChangeMap& changes, bool clearFirst, int busyTimeoutMs, std::string& error) {
    db_.SetBusyTimeout(busyTimeoutMs);
    sqlite::Transaction transaction(db_);
    bool ok = transaction && (!clearFirst || eraseAll_.Run());
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
      ok = it->second ? Upsert(it->first, *it->second) : Erase(it->first);
    }
    ok = ok && transaction.Commit();
    if (!ok) error = db_.ErrorMessage();
    return ok;
  }

 private:
  explicit Store(sqlite::Database db)
      : db_(std::move(db)),
        upsert_(db_,
                "INSERT INTO prefs(key, kind, text, number) VALUES(?1, ?2, ?3, ?4) "
                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, "
                "text = excluded.text, number = excluded.number"),
        erase_(db_, "DELETE FROM prefs WHERE key = ?1"),
        eraseAll_(db_, "DELETE FROM prefs") {}

  static std::string Load(const sqlite::Database& db, ValueMap& values) {
    sqlite::Statement row(db, "SELECT key, kind, text, number FROM prefs");
    if (!row) return db.ErrorMessage();
    int rc;
    while ((rc = row.Step()) == SQLITE_ROW) {
      if (row.Type(0) != SQLITE_TEXT) return "a row has a key that is not text";
      std::string key(row.Text(0));
      int64_t kind = row.Int64(1);
      if (kind == static_cast<int>(Kind::String) && row.Type(2) == SQLITE_TEXT) {
        values.emplace(std::move(key), std::string(row.Text(2)));
        continue;
      }
      int64_t number = row.Int64(3);
      if (kind == static_cast<int>(Kind::Int) && row.Type(3) == SQLITE_INTEGER &&
          number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
        values.emplace(std::move(key), static_cast<int>(number));
        continue;
      }
      return fmt::format("the row for key '{}' holds no valid string or int", key);
    }
    return rc == SQLITE_DONE ? "" : db.ErrorMessage();
  }

  // A kind's other column is stored as NULL
  bool Upsert(std::string_view key, const Value& value) {
    upsert_.Bind(1, key);
    if (const auto* text = std::get_if<std::string>(&value)) {
      upsert_.Bind(2, static_cast<int>(Kind::String));
      upsert_.Bind(3, *text);
      upsert_.BindNull(4);
    } else {
      upsert_.Bind(2, static_cast<int>(Kind::Int));
      upsert_.BindNull(3);
      upsert_.Bind(4, std::get<int>(value));
    }
    return upsert_.Run();
  }

  bool Erase(std::string_view key) {
    erase_.Bind(1, key);
    return erase_.Run();
  }

  sqlite::Database db_;
  sqlite::Statement upsert_;
  sqlite::Statement erase_;
  sqlite::Statement eraseAll_;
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
  // Deleting an absent key records nothing and so gives Save no work.
  if (it == values_.end()) return;
  values_.erase(it);
  Remember(key, std::nullopt);
}

void Preferences::DeleteAll() {
  values_.clear();
  // Earlier changes are pointless once everything is cleared. Keys set afterwards are recorded
  // anew and written after the clearing.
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
