// The machine-readable event log (JSON Lines) that bug reports are replayed from.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/callback_list.h"
#include "engine/base/event_value.h"
#include "engine/base/output_file.h"

namespace engine {

// An event as the game's listeners see it: its name and its fields in the emitter's order, valid
// during the call only
class LoggedEvent {
 public:
  LoggedEvent(std::string_view name, std::span<const EventField> fields)
      : name_(name), fields_(fields) {}

  std::string_view name() const { return name_; }
  // The first field of that name, as the line has it: null when there is none, or when it is one
  // of the names the log sets itself
  const EventValue* Find(std::string_view key) const;

 private:
  std::string_view name_;
  std::span<const EventField> fields_;
};

class EventLog {
 public:
  struct Clock {
    long long frame;
    double time;
  };

  explicit EventLog(std::function<Clock()> clock);

  // Truncates the file; on failure logs an error naming it and returns false. A pipe with no
  // reader is refused rather than waited for.
  bool Open(const std::filesystem::path& file);
  // False when some line since Open could not be written (the error was logged then), or the
  // file cannot be closed (logged here)
  bool Close();
  bool IsOpen() const { return file_ != nullptr; }

  // Writes {"frame":F,"t":T,"event":name, ...fields in order}; does nothing when no file,
  // observer or listener is there. The line's JSON is built only for the file and the observer:
  // listeners read the fields as given.
  void Emit(std::string_view event, std::initializer_list<EventField> fields = {});
  // The same with fields built as JSON, for values a field cannot hold (arrays, objects)
  void Emit(std::string_view event, const nlohmann::ordered_json& fields);

  // Sees every emitted line's JSON, with or without a file
  void SetObserver(std::function<void(const nlohmann::ordered_json&)> observer);
  // Game code that reacts to what is logged (the sound cues) listens here, beside the observer
  void AddListener(const void* owner, std::function<void(const LoggedEvent&)> listener);
  void RemoveListener(const void* owner);

 private:
  bool Receiving() const { return file_ || observer_ || listeners_.size() > 0; }
  void Deliver(std::string_view event, std::span<const EventField> fields);
  nlohmann::ordered_json BuildLine(std::string_view event, std::span<const EventField> fields);
  void ReportOnce(const std::string& key, std::string_view message);
  void Write(const nlohmann::ordered_json& line);

  std::function<Clock()> clock_;
  std::function<void(const nlohmann::ordered_json&)> observer_;
  CallbackList<const LoggedEvent&> listeners_;
  OutputFile file_;
  std::string path_;
  // A line could not be written and the file was closed
  bool failed_ = false;
  // An event emitted every frame with a bad field would otherwise flood the log
  std::set<std::string> reported_;
};

}  // namespace engine
