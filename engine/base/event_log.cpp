#include "engine/base/event_log.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/base/log.h"

namespace engine {
namespace {

constexpr std::string_view kReservedKeys[] = {"frame", "t", "event"};

bool IsReserved(std::string_view key) {
  for (std::string_view reserved : kReservedKeys) {
    if (key == reserved) return true;
  }
  return false;
}

// Rounded so that the same run writes the same text, whatever digits the sum of frame times grew
double RoundToMicroseconds(double seconds) {
  return std::round(seconds * 1e6) / 1e6;
}

}  // namespace

EventLog::EventLog(std::function<Clock()> clock) : clock_(std::move(clock)) {}

bool EventLog::Open(const std::filesystem::path& file) {
  Close();
  file_.reset(std::fopen(file.c_str(), "w"));
  if (!file_) {
    Log::Error(fmt::format("Cannot open event log '{}': {}", file.string(), std::strerror(errno)));
    return false;
  }
  path_ = file.string();
  return true;
}

void EventLog::Close() {
  file_.reset();
}

void EventLog::SetObserver(std::function<void(const nlohmann::ordered_json&)> observer) {
  observer_ = std::move(observer);
}

void EventLog::Emit(std::string_view event, const nlohmann::ordered_json& fields) {
  if (!file_ && !observer_) return;
  nlohmann::ordered_json line = BuildLine(event, fields);
  if (file_) Write(line);
  if (observer_) observer_(line);
}

nlohmann::ordered_json EventLog::BuildLine(std::string_view event,
                                           const nlohmann::ordered_json& fields) {
  Clock now = clock_();
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["frame"] = now.frame;
  line["t"] = RoundToMicroseconds(now.time);
  line["event"] = event;
  if (!fields.is_object()) {
    ReportOnce(
        std::string(event),
        fmt::format("Event '{}' has fields that are not an object: {}", event,
                    fields.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)));
    return line;
  }
  for (const auto& [key, value] : fields.items()) {
    if (IsReserved(key)) {
      ReportOnce(fmt::format("{}/{}", event, key),
                 fmt::format("Event '{}' has a field named '{}', which the log sets itself; "
                             "the field is left out",
                             event, key));
      continue;
    }
    line[key] = value;
  }
  return line;
}

void EventLog::ReportOnce(const std::string& key, std::string_view message) {
  if (reported_.insert(key).second) Log::Error(message);
}

void EventLog::Write(const nlohmann::ordered_json& line) {
  // A bad byte in a name must not throw out of the game loop
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  text += '\n';
  // Flushed per line so that a crash keeps every event before it
  bool written = std::fwrite(text.data(), 1, text.size(), file_.get()) == text.size() &&
                 std::fflush(file_.get()) == 0;
  if (!written) {
    Log::Error(
        fmt::format("Cannot write event log '{}': {}; it is closed", path_, std::strerror(errno)));
    Close();
  }
}

}  // namespace engine
