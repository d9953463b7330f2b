// The primary pointer as components see it, whoever the press went to (UI, world object or
// joystick): where it is and whether its button went down, is held or went up this frame. The
// mouse and the first finger down are primary; other fingers are not.
#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "engine/base/input_event.h"

namespace engine {

class Pointer {
 public:
  void Handle(const PointerEvent& event);

  // Screen pixels, y down: where the primary pointer was last seen
  glm::vec2 position() const { return position_; }
  // From the press until the end of the world step that follows it
  bool GetButtonDown() const { return down_; }
  bool GetButton() const { return holder_.has_value(); }
  // From the release until the end of the world step that follows it
  bool GetButtonUp() const { return up_; }

 private:
  friend class World;

  void EndFrame() { down_ = up_ = false; }

  glm::vec2 position_{0.0f};
  std::optional<long long> holder_;
  bool down_ = false;
  bool up_ = false;
};

}  // namespace engine
