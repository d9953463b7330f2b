// The few SQLite helpers the event store's files share.
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace sdk::event_queue {

struct Statement {
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
  ~Statement() { sqlite3_finalize(handle); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return handle != nullptr; }
  sqlite3_stmt* handle = nullptr;
};

inline void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

inline std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

// Steps a statement that returns no rows and leaves it ready for the next bindings; a failed
// one is left as it is, so that the database still tells why
inline bool StepToEnd(sqlite3_stmt* statement) {
  if (sqlite3_step(statement) != SQLITE_DONE) return false;
  sqlite3_reset(statement);
  return true;
}

}  // namespace sdk::event_queue
