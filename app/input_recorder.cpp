#include "app/input_recorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/base/log.h"

namespace app {
namespace {

// Six decimals keep a wait within the script player's tolerance of its exact step count
std::string FormatSeconds(double seconds) {
  std::string text = fmt::format("{:.6f}", seconds);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

bool InputRecorder::Open(const std::filesystem::path& file) {
  std::string error;
  file_ = engine::OpenOutputFile(file, error);
  if (!file_) {
    engine::Log::Error(fmt::format("Cannot open the recording '{}': {}", file.string(), error));
    return false;
  }
  path_ = file.string();
  return true;
}

void InputRecorder::Begin(long long step, std::string_view header) {
  if (!file_) return;
  begun_ = true;
  written_ = step;
  std::string text;
  size_t start = 0;
  while (start < header.size()) {
    size_t end = std::min(header.find('\n', start), header.size());
    text += fmt::format("# {}\n", header.substr(start, end - start));
    start = end + 1;
  }
  Put(text);
}

void InputRecorder::Pointer(long long step, const engine::PointerEvent& event) {
  // The script has one pointer: every finger and the mouse are recorded as it
  switch (event.phase) {
    case engine::PointerPhase::Down:
      pointersDown_.insert(event.pointerId);
      pointerAt_ = event.position;
      Write(step, fmt::format("pointer down {} {}", event.position.x, event.position.y));
      return;
    case engine::PointerPhase::Move:
      // A move with nothing pressed reaches nothing in the game
      if (!pointersDown_.contains(event.pointerId) || pointerAt_ == event.position) return;
      pointerAt_ = event.position;
      Write(step, fmt::format("pointer move {} {}", event.position.x, event.position.y));
      return;
    case engine::PointerPhase::Up:
      if (pointersDown_.erase(event.pointerId) == 0) return;
      // The script releases where the pointer last was
      if (pointerAt_ != event.position) {
        Write(step, fmt::format("pointer move {} {}", event.position.x, event.position.y));
      }
      pointerAt_.reset();
      Write(step, "pointer up");
      return;
  }
}

void InputRecorder::Key(long long step, engine::Key key, bool down) {
  // A release of a key that is not held changes nothing (the window lets go of every key when
  // it loses the focus)
  if (down ? !keysDown_.insert(key).second : keysDown_.erase(key) == 0) return;
  Write(step, fmt::format("{} {}", down ? "key" : "keyup", engine::KeyName(key)));
}

void InputRecorder::HoldJoystick(long long step, glm::vec2 axes) {
  // A goto holds the joystick anew every step, mostly at the same deflection
  if (held_ == axes) return;
  held_ = axes;
  Write(step, fmt::format("joystick {} {}", axes.x, axes.y));
}

void InputRecorder::ReleaseJoystick(long long step) {
  if (!held_) return;
  held_.reset();
  Write(step, "release");
}

void InputRecorder::Tap(long long step, std::string_view path) {
  Write(step, fmt::format("tap {}", path));
}

void InputRecorder::Pause(long long step, bool paused) {
  Write(step, paused ? "pause" : "resume");
}

void InputRecorder::Quit(long long step) {
  Write(step, "quit");
  Close();
}

void InputRecorder::Write(long long step, std::string_view command) {
  if (!file_ || !begun_) return;
  step = std::max(step, written_);
  std::string text;
  if (step > written_) {
    text = fmt::format("wait {}\n", FormatSeconds(static_cast<double>(step - written_) * step_));
    written_ = step;
  }
  text += command;
  text += '\n';
  Put(text);
}

void InputRecorder::Put(const std::string& text) {
  if (!file_) return;
  if (std::fputs(text.c_str(), file_.get()) < 0 || std::fflush(file_.get()) != 0) {
    engine::Log::Error(fmt::format("Cannot write the recording '{}': {}; it is closed", path_,
                                   std::strerror(errno)));
    file_.reset();
    failed_ = true;
  }
}

void InputRecorder::Close() {
  std::string error;
  if (!engine::CloseOutputFile(file_, error)) {
    engine::Log::Error(fmt::format("Cannot write the recording '{}': {}", path_, error));
    failed_ = true;
  }
}

}  // namespace app
