/*
 * Wraps SQLite's C calls so that each handle has one owner and failures reach the caller as false
 * or a result code. The reason for a failure stays on the connection, so it must be read from
 * there before another call replaces it. A Transaction wraps a run of Statements on the same
 * Database and rolls back on destruction unless Commit succeeded.
 */
#include "engine/base/sqlite.h"

namespace engine::sqlite {

Database Database::Open(const std::string& file, std::string& error) {
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Database db;
  // SQLite usually hands back a handle even when opening fails, so it is owned before `rc` is
  // looked at.
  db.db_.reset(raw);
  if (rc != SQLITE_OK) {
    // Without a handle SQLite ran out of memory before it could make one
    error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    db.Close();
  }
  return db;
}

void Database::SetBusyTimeout(int milliseconds) {
  sqlite3_busy_timeout(db_.get(), milliseconds);
}

bool Database::Exec(const char* sql) {
  return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

const char* Database::ErrorMessage() const {
  return sqlite3_errmsg(db_.get());
}

int Database::ErrorCode() const {
  return sqlite3_errcode(db_.get());
}

int64_t Database::Changes() const {
  return sqlite3_changes64(db_.get());
}

bool Database::InTransaction() const {
  return !sqlite3_get_autocommit(db_.get());
}

Statement::Statement(const Database& db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  // Compiles only the first statement in `sql`; on failure `raw` stays null.
  sqlite3_prepare_v2(db.handle(), sql, -1, &raw, nullptr);
  statement_.reset(raw);
}

void Statement::Bind(int index, std::string_view text) {
  sqlite3_bind_text64(statement_.get(), index, text.data(), text.size(), SQLITE_TRANSIENT,
                      SQLITE_UTF8);
}

void Statement::Bind(int index, int64_t number) {
  sqlite3_bind_int64(statement_.get(), index, number);
}

void Statement::BindNull(int index) {
  sqlite3_bind_null(statement_.get(), index);
}

int Statement::Step() {
  return sqlite3_step(statement_.get());
}

bool Statement::Run() {
  // A statement that yields a row counts as failed here.
  const bool done = Step() == SQLITE_DONE;
  // Resetting keeps a failed step's error on the database
  sqlite3_reset(statement_.get());
  return done;
}

std::string_view Statement::Text(int column) const {
  // The text is fetched before its byte count, because fetching may convert the value and change
  // its length.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
  if (!text) return {};
  return {text, static_cast<size_t>(sqlite3_column_bytes(statement_.get(), column))};
}

int64_t Statement::Int64(int column) const {
  return sqlite3_column_int64(statement_.get(), column);
}

int Statement::Type(int column) const {
  return sqlite3_column_type(statement_.get(), column);
}

Transaction::Transaction(Database& db) : db_(db), begun_(db.Exec("BEGIN IMMEDIATE")) {}

Transaction::~Transaction() {
  // A failed ROLLBACK would leave only what SQLite already undid; nothing more can be done here
  if (begun_ && !committed_ && db_.InTransaction()) db_.Exec("ROLLBACK");
}

bool Transaction::Commit() {
  // A COMMIT refused as busy leaves the transaction open, so the destructor still rolls it back.
  committed_ = begun_ && db_.Exec("COMMIT");
  return committed_;
}

}  // namespace engine::sqlite
