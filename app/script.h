// The --script language: one command a line that drives the game like a player would.
#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/input_event.h"

namespace app {

struct ScriptCommand {
  enum class Kind {
    Wait,
    Pause,
    Resume,
    Quit,
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    Joystick,
    Release,
    Goto,
    GotoObject,
    Screenshot,
    Tap,
    Network,
    Banner,
    PressObject,
    ReleaseObject,
    TapObject,
    DragBy,
  };
  Kind kind = Kind::Wait;
  // wait: the seconds to wait; goto, goto-object: the timeout
  double seconds = 0;
  // pointer: screen pixels; joystick: the deflection; goto: the world point (x, z); drag-by:
  // the pixels to move by
  glm::vec2 point{0.0f};
  engine::Key key = engine::Key::W;
  // goto-object: the object's name; screenshot: the file; tap: the UI element's object path;
  // press-object, tap-object: the world object's path
  std::string text;
  // network: whether the device gets a connection; banner: whether it is shown
  bool on = false;
  int line = 0;
};

struct ScriptParseResult {
  std::vector<ScriptCommand> commands;
  // One for each bad line, in order, as "fileName:line: message"; empty when the script is good
  std::vector<std::string> errors;
};

// How long a goto may steer before it gives up, in game seconds
inline constexpr double kDefaultGotoTimeout = 20.0;

// Reads every line, so that all bad lines are reported at once; with any error, no commands
ScriptParseResult ParseScript(std::string_view text, std::string_view fileName);
// A script is at most this long; longer ones, and anything but a regular file, are refused
inline constexpr size_t kMaxScriptBytes = 1024 * 1024;
ScriptParseResult LoadScript(const std::filesystem::path& file);

}  // namespace app
