// What the window (or a script) reports as input: pointer presses, moves and releases from a
// mouse or a finger alike, in screen pixels with y down, the movement keys, Space and F1, and typed
// text.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  glm::vec2 position{0.0f};
  // The mouse is pointer 0; fingers are numbered by the window
  long long pointerId = 0;
};

// Typing for the focused text input: inserted text, or an editing key
enum class TextEdit { Insert, Backspace, Submit };

struct TextInputEvent {
  TextEdit edit = TextEdit::Insert;
  // UTF-8, for Insert
  std::string text;
};

enum class Key { W, A, S, D, Up, Down, Left, Right, Space, M, F1 };

// "W", "a", "Up", "left", "space", ...; nullopt for any other name
std::optional<Key> KeyFromName(std::string_view name);
// The name KeyFromName reads back: "W", "Up", "Space", ...
std::string_view KeyName(Key key);

}  // namespace engine
