// Writes what the player does (pointer, keys, joystick holds, taps on controls, pause, quit) as
// a --script that plays the same game back: each input at the simulation step it reached the
// game, with a wait for the steps between.
#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/base/input_event.h"
#include "engine/base/output_file.h"

namespace app {

class InputRecorder {
 public:
  // The length of a step, which the waits count in
  explicit InputRecorder(double step) : step_(step) {}

  // False, with the error logged, when the file cannot be written; a pipe with no reader is
  // refused rather than waited for
  bool Open(const std::filesystem::path& file);
  // Recording starts at `step`, where a script's playback starts; `header` goes first, as
  // comment lines. Inputs before it (during the boot) are not kept.
  void Begin(long long step, std::string_view header);

  // `step`: how many steps the game has taken; the input reaches it before the next one
  void Pointer(long long step, const engine::PointerEvent& event);
  void Key(long long step, engine::Key key, bool down);
  void HoldJoystick(long long step, glm::vec2 axes);
  void ReleaseJoystick(long long step);
  void Tap(long long step, std::string_view path);
  void Pause(long long step, bool paused);
  // Records the quit and closes the file
  void Quit(long long step);
  // False when some of the recording could not be written (the error was logged)
  bool Complete() const { return !failed_; }

 private:
  void Write(long long step, std::string_view command);
  // Flushed per line so that a crash keeps the inputs that led to it
  void Put(const std::string& text);
  void Close();

  double step_;
  engine::OutputFile file_;
  std::string path_;
  bool failed_ = false;
  // The step of the last line written; a script's playback starts at Begin's step
  long long written_ = 0;
  bool begun_ = false;
  std::set<long long> pointersDown_;
  std::optional<glm::vec2> pointerAt_;
  std::set<engine::Key> keysDown_;
  std::optional<glm::vec2> held_;
};

}  // namespace app
