// The SQLite connection, prepared statement and write transaction that every SQLite file of the
// game and its tools is reached through: each owns its handle and lets go of it once. They keep
// SQLite's own error reporting: a call that fails returns false (or SQLite's result code), and
// the database's ErrorMessage() and ErrorCode() say why until the next call on it.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine::sqlite {

class Database {
 public:
  // Closed
  Database() = default;
  // Opens `file` for reading and writing, creating it when missing (":memory:" for a database in
  // memory only); a database that failed to open comes back closed with `error` set
  static Database Open(const std::string& file, std::string& error);

  explicit operator bool() const { return db_ != nullptr; }
  void Close() { db_.reset(); }

  // How long a statement waits for a lock another connection holds before it fails busy
  void SetBusyTimeout(int milliseconds);
  // Runs SQL that returns no rows (one statement or several)
  bool Exec(const char* sql);
  // Why the last call on this database failed
  const char* ErrorMessage() const;
  int ErrorCode() const;
  // Rows the last INSERT, UPDATE or DELETE changed
  int64_t Changes() const;
  // A transaction is open: SQLite rolls back by itself after some errors (a full disk), not
  // after others
  bool InTransaction() const;

  sqlite3* handle() const { return db_.get(); }

 private:
  struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  std::unique_ptr<sqlite3, Closer> db_;
};

class Statement {
 public:
  // A statement that failed to prepare is false, and the database tells why
  Statement(const Database& db, const char* sql);

  explicit operator bool() const { return statement_ != nullptr; }

  // Parameters count from 1. Text is copied with its length: a NUL inside is kept
  void Bind(int index, std::string_view text);
  void Bind(int index, int64_t number);
  void BindNull(int index);

  // SQLITE_ROW while there is a row to read, then SQLITE_DONE, or the error
  int Step();
  // Steps a statement that returns no rows; afterwards it is ready to be bound and run again,
  // and on failure the database still tells why
  bool Run();

  // Columns count from 0; text stays valid until the next step
  std::string_view Text(int column) const;
  int64_t Int64(int column) const;
  // SQLITE_INTEGER, SQLITE_TEXT, SQLITE_NULL...
  int Type(int column) const;

 private:
  struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };
  std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

// A write transaction, begun IMMEDIATE so that it holds the write lock (or fails busy) from the
// start. Whatever it wrote is rolled back when it ends uncommitted: a step that failed, a commit
// that failed, a return or an exception on the way.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // False when the transaction could not begin; the database tells why
  explicit operator bool() const { return begun_; }
  bool Commit();

 private:
  Database& db_;
  bool begun_;
  bool committed_ = false;
};

}  // namespace engine::sqlite
