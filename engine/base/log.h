// The engine's log: three levels, pluggable sinks. Messages keep their rich-text colour tags;
// a terminal sink may render them.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

std::string_view LogLevelName(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message);

  // Messages below this level are not passed to the console sink; capture sinks see everything
  static void SetConsoleLevel(LogLevel level);
  static void SetConsoleEnabled(bool enabled);

  // Returns an id for RemoveSink
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects every message while it lives; tests read what the code logged
class LogCapture {
 public:
  struct Entry {
    LogLevel level;
    std::string message;
  };

  explicit LogCapture(bool silenceConsole = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Entry>& Entries() const { return entries_; }
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
  int sinkId_;
  bool restoreConsole_;
};

}  // namespace engine
