/*
 * Each emitted event becomes one JSON line for the file and the observer, while listeners get the
 * emitter's own fields without any JSON being built for them. Both Emit overloads end in Deliver,
 * which reports misused field names, builds the line only if the file or observer needs it, and
 * calls the listeners last. A failed write closes the file and sets failed_, which lasts until the
 * next Open, so Close can still report the loss after the file is gone.
 */
#include "engine/base/event_log.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/base/log.h"

namespace engine {
namespace {

// BuildLine sets these names itself. It and Find both test against this list, so a listener cannot
// see a field that the line leaves out.
constexpr std::string_view kReservedKeys[] = {"frame", "t", "event"};

bool IsReserved(std::string_view key) {
  for (std::string_view reserved : kReservedKeys) {
    if (key == reserved) return true;
  }
  return false;
}

// Rounded so that the same run writes the same text, whatever digits the sum of frame times grew
double RoundToMicroseconds(double seconds) {
  // For example, 4.4083310000000004 is scaled to about 4408331, rounded to that whole number and
  // divided back to 4.408331.
  return std::round(seconds * 1e6) / 1e6;
}

// The JSON library may print a double with more digits than it needs (4.4083310000000004);
// {fmt} prints the shortest text that reads back to the same value (4.408331)
void AppendJson(const nlohmann::ordered_json& value, std::string& out) {
  using Json = nlohmann::ordered_json;
  if (value.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [key, item] : value.items()) {
      if (!first) out += ',';
      first = false;
      // Dumping the key through the library gives it quotes and escapes, and replaces invalid
      // UTF-8 instead of throwing.
      out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
      out += ':';
      AppendJson(item, out);
    }
    out += '}';
  } else if (value.is_array()) {
    out += '[';
    for (size_t i = 0; i < value.size(); ++i) {
      if (i > 0) out += ',';
      AppendJson(value[i], out);
    }
    out += ']';
  } else if (value.is_number_float() && std::isfinite(value.get<double>())) {
    // NaN and infinities go to the branch below, where the library writes null. Here 2.0 formats
    // as "2" and gains ".0", while 1e+20 already has an "e" and stays as it is.
    std::string number = fmt::format("{}", value.get<double>());
    // Kept a fractional number, as the JSON library writes 2.0
    if (number.find_first_of(".e") == std::string::npos) number += ".0";
    out += number;
  } else {
    // A bad byte in a name must not throw out of the game loop
    out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace

// The scan stops at the first match, which is also the duplicate that BuildLine keeps. The pointer
// leads into the emitter's fields, so it must not be kept after the call.
const EventValue* LoggedEvent::Find(std::string_view key) const {
  if (IsReserved(key)) return nullptr;
  for (const EventField& field : fields_) {
    if (field.key == key) return &field.value;
  }
  return nullptr;
}

EventLog::EventLog(std::function<Clock()> clock) : clock_(std::move(clock)) {}

bool EventLog::Open(const std::filesystem::path& file) {
  // Closing comes before the reset because it may set failed_ for the previous file, and before
  // path_ changes because its error names that file.
  Close();
  failed_ = false;
  std::string error;
  file_ = OpenOutputFile(file, error);
  if (!file_) {
    Log::Error(fmt::format("Cannot open event log '{}': {}", file.string(), error));
    return false;
  }
  path_ = file.string();
  return true;
}

bool EventLog::Close() {
  std::string error;
  // A null file counts as closed without error, so after a failed Write the result rests on
  // failed_ alone.
  if (!CloseOutputFile(file_, error)) {
    Log::Error(fmt::format("Cannot write event log '{}': {}", path_, error));
    failed_ = true;
  }
  return !failed_;
}

void EventLog::SetObserver(std::function<void(const nlohmann::ordered_json&)> observer) {
  observer_ = std::move(observer);
}

void EventLog::AddListener(const void* owner, std::function<void(const LoggedEvent&)> listener) {
  listeners_.Add(owner, 0, std::move(listener));
}

void EventLog::RemoveListener(const void* owner) {
  listeners_.Remove(owner, 0);
}

void EventLog::Emit(std::string_view event, std::initializer_list<EventField> fields) {
  // With nobody receiving, the clock is not read and no field is looked at.
  if (Receiving()) Deliver(event, std::span(fields.begin(), fields.size()));
}

void EventLog::Emit(std::string_view event, const nlohmann::ordered_json& fields) {
  if (!Receiving()) return;
  // Null JSON is not an object either. The event itself still goes out, without fields.
  if (!fields.is_object()) {
    ReportOnce(
        std::string(event),
        fmt::format("Event '{}' has fields that are not an object: {}", event,
                    fields.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)));
    Deliver(event, {});
    return;
  }
  // The view borrows keys and values from `fields`, which outlives the call to Deliver, so nested
  // arrays and objects are not copied here.
  std::vector<EventField> view;
  view.reserve(fields.size());
  for (auto field = fields.begin(); field != fields.end(); ++field) {
    view.push_back({field.key(), *field});
  }
  Deliver(event, view);
}

void EventLog::Deliver(std::string_view event, std::span<const EventField> fields) {
  for (const EventField& field : fields) {
    if (!IsReserved(field.key)) continue;
    // The key joins event and field, so each bad field of an event is reported once.
    ReportOnce(fmt::format("{}/{}", event, field.key),
               fmt::format("Event '{}' has a field named '{}', which the log sets itself; "
                           "the field is left out",
                           event, field.key));
  }
  if (file_ || observer_) {
    const nlohmann::ordered_json line = BuildLine(event, fields);
    // A failure here resets file_ but leaves `line` intact, so the observer still gets the event.
    if (file_) Write(line);
    if (observer_) observer_(line);
  }
  // The line is already written at this point, so an event that a listener emits in response comes
  // after its cause in the file.
  if (listeners_.size() > 0) listeners_.Invoke(LoggedEvent(event, fields));
}

nlohmann::ordered_json EventLog::BuildLine(std::string_view event,
                                           std::span<const EventField> fields) {
  // One reading serves both values, so frame and time belong to the same moment.
  Clock now = clock_();
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["frame"] = now.frame;
  line["t"] = RoundToMicroseconds(now.time);
  line["event"] = event;
  // The first of two fields of one name stays, as in JSON built from a list
  for (const EventField& field : fields) {
    if (!IsReserved(field.key)) line.emplace(std::string(field.key), field.value.ToJson());
  }
  return line;
}

void EventLog::ReportOnce(const std::string& key, std::string_view message) {
  // The insertion succeeds only for a new key. Open and Close do not clear the set, so a second
  // file does not bring the same report again.
  if (reported_.insert(key).second) Log::Error(message);
}

void EventLog::Write(const nlohmann::ordered_json& line) {
  std::string text;
  AppendJson(line, text);
  text += '\n';
  // Flushed per line so that a crash keeps every event before it
  bool written = std::fwrite(text.data(), 1, text.size(), file_.get()) == text.size() &&
                 std::fflush(file_.get()) == 0;
  if (!written) {
    // The message is built before the file is reset, since closing it may change errno.
    Log::Error(
        fmt::format("Cannot write event log '{}': {}; it is closed", path_, std::strerror(errno)));
    file_.reset();
    failed_ = true;
  }
}

}  // namespace engine
