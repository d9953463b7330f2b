// The machine-readable event log (JSON Lines) that bug reports are replayed from.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "engine/base/callback_list.h"
#include "engine/base/output_file.h"

namespace engine {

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
  // observer or listener is there
  void Emit(std::string_view event,
            const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

  // Sees every emitted line's JSON, with or without a file
  void SetObserver(std::function<void(const nlohmann::ordered_json&)> observer);
  // Game code that reacts to what is logged (the sound cues) listens here, beside the observer
  void AddListener(const void* owner, std::function<void(const nlohmann::ordered_json&)> listener);
  void RemoveListener(const void* owner);

 private:
  nlohmann::ordered_json BuildLine(std::string_view event, const nlohmann::ordered_json& fields);
  void ReportOnce(const std::string& key, std::string_view message);
  void Write(const nlohmann::ordered_json& line);

  std::function<Clock()> clock_;
  std::function<void(const nlohmann::ordered_json&)> observer_;
  CallbackList<const nlohmann::ordered_json&> listeners_;
  OutputFile file_;
  std::string path_;
  // A line could not be written and the file was closed
  bool failed_ = false;
  // An event emitted every frame with a bad field would otherwise flood the log
  std::set<std::string> reported_;
};

}  // namespace engine
