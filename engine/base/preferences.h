// Player preferences: string and int values by key, held in memory and written to a SQLite file
// on Save.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Strings and ints are separate kinds: reading a key as the other kind gives the default.
// An unusable file (cannot be opened, not a database, corrupt, foreign table) is logged once and
// left untouched; the object then works on in-memory values only. A busy file is retried at
// every Save until it opens. Use from one thread.
class Preferences {
 public:
  // A value this run set over one it could not read at start (the file was busy) keeps the
  // stored value under its key with this added
  static constexpr std::string_view kReplacedSuffix = ".replaced";
  // How long opening the file waits for another program that holds it locked
  static constexpr int kOpenBusyTimeoutMs = 3000;
  // How long a Save waits for it: saves run on the game thread during play, which must not
  // stall; what a busy file refused stays pending for a later Save
  static constexpr int kSaveBusyTimeoutMs = 5;

  // Opens (or creates) the database file at `path`, creating parent folders. Never throws.
  // A file another program holds locked is waited for up to `busyTimeoutMs`; if still busy, the
  // store starts empty in memory and opens the file at the next Save
  explicit Preferences(std::filesystem::path path, int busyTimeoutMs = kOpenBusyTimeoutMs);
  // An in-memory store with no file; Save returns false without logging
  Preferences();
  // Does not save; callers Save on pause and quit
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetString(std::string_view key, std::string_view value);
  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every change since the last successful Save in one transaction; the changes are
  // durable when it returns true. On failure they stay pending for the next Save. A file another
  // program holds locked is waited for up to `busyTimeoutMs`.
  bool Save(int busyTimeoutMs = kSaveBusyTimeoutMs);
  // Changes that a later Save may still write (one failed, or none was made since they were
  // set); never any for a store without a usable file
  bool HasPendingChanges() const;
  // False when running on in-memory values only
  bool IsPersistent() const;

 private:
  class Store;
  using Value = std::variant<std::string, int>;
  using ValueMap = std::map<std::string, Value, std::less<>>;
  // An empty optional marks a deleted key
  using ChangeMap = std::map<std::string, std::optional<Value>, std::less<>>;

  void Remember(std::string_view key, std::optional<Value> value);
  // Opens the file that was busy, taking the stored values this run has not set
  bool RetryOpen(int busyTimeoutMs, std::string& error);

  std::filesystem::path path_;
  ValueMap values_;
  ChangeMap changes_;
  bool clearStored_ = false;
  std::unique_ptr<Store> store_;
  bool wantsFile_ = false;
  bool saveErrorLogged_ = false;
  bool retryOpen_ = false;
};

}  // namespace engine
