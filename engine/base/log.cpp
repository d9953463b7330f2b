/*
 * Prints a message to stderr when the console is on and its level is high enough, then passes it
 * to every registered sink. The console settings and the sink list live in one function-local
 * state that all the Log functions share. LogCapture builds on this by registering a sink that
 * records into its own entries, and it can mute the console until it is destroyed.
 */
#include "engine/base/log.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct LogState {
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  LogLevel consoleLevel = LogLevel::Info;
  bool consoleEnabled = true;
};

LogState& State() {
  static LogState state;
  return state;
}

// Turns "<color=cyan>x</color>" into ANSI colours on a terminal and drops the tags elsewhere
std::string RenderRichText(std::string_view message, bool colours) {
  std::string out;
  out.reserve(message.size());
  size_t i = 0;
  while (i < message.size()) {
    if (message.compare(i, 7, "<color=") == 0) {
      size_t close = message.find('>', i);
      if (close != std::string_view::npos) {
        // With a red tag at i = 0, close is 10, so the name has 10 - 0 - 7 = 3 characters. A tag
        // without a closing bracket never gets here and is copied as plain text.
        std::string_view colour = message.substr(i + 7, close - i - 7);
        if (colours) {
          // A colour name not listed below comes out as bold.
          const char* code = "\033[1m";
          if (colour == "red")
            code = "\033[31m";
          else if (colour == "green")
            code = "\033[32m";
          else if (colour == "yellow")
            code = "\033[33m";
          else if (colour == "blue")
            code = "\033[34m";
          else if (colour == "cyan")
            code = "\033[36m";
          out += code;
        }
        i = close + 1;
        continue;
      }
    }
    if (message.compare(i, 8, "</color>") == 0) {
      if (colours) out += "\033[0m";
      i += 8;
      continue;
    }
    out += message[i++];
  }
  return out;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  if (state.consoleEnabled && level >= state.consoleLevel) {
    // Determined at the first console write and kept for the rest of the run.
    static const bool colours = isatty(fileno(stderr)) != 0;
    std::string text = RenderRichText(message, colours);
    std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(LogLevelName(level).size()),
                 LogLevelName(level).data(), text.c_str());
  }
  // Sinks get the raw message, whatever the console settings are. A sink must not add or remove
  // sinks during the call, because that would change the vector being walked.
  for (auto& [id, sink] : state.sinks) sink(level, message);
}

void Log::SetConsoleLevel(LogLevel level) {
  State().consoleLevel = level;
}
void Log::SetConsoleEnabled(bool enabled) {
  State().consoleEnabled = enabled;
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  // Ids only count up, so a removed sink's id is not handed out again.
  int id = state.nextId++;
  state.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture(bool silenceConsole)
    : sinkId_(Log::AddSink([this](LogLevel level, std::string_view message) {
        entries_.push_back({level, std::string(message)});
      })),
      restoreConsole_(silenceConsole && State().consoleEnabled) {
  // With nested captures the inner one finds the console already off and leaves it to the outer
  // one to turn it back on.
  if (restoreConsole_) Log::SetConsoleEnabled(false);
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sinkId_);
  if (restoreConsole_) Log::SetConsoleEnabled(true);
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const Entry& entry : entries_) {
    if (entry.level == level && entry.message.find(text) != std::string::npos) return true;
  }
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int count = 0;
  for (const Entry& entry : entries_) count += entry.level == level ? 1 : 0;
  return count;
}

}  // namespace engine
