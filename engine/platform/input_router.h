// Turns pointer and key input into UI presses, presses on world objects and the movement
// joystick's presses, drags and releases. A press on the UI goes to the UI alone; then one on a
// world object that takes presses goes to that object; any other press on the lower part of the
// screen grabs the joystick where it lands; the movement keys, or a scripted hold, deflect it
// fully. Whoever holds the joystick, it reports a drag every step, moved or not: a finger on a
// phone is never still, and a held mouse must steer the same. Every key also reaches the
// world's keyboard. The window feeds it in a windowed run; scripts feed it the same way
// headless.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <set>

#include "engine/base/input_event.h"
#include "engine/platform/world_pointer.h"
#include "engine/scene/object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/virtual_joystick.h"

namespace engine {

class ObjectWorld;

class InputRouter {
 public:
  static constexpr const char* kJoystickName = "Movement";
  // The share of the screen, counted from the bottom, where a press grabs the joystick
  static constexpr float kJoystickArea = 2.0f / 3.0f;

  explicit InputRouter(ObjectWorld& world);

  void HandlePointer(const PointerEvent& event);
  // While an input field has the keyboard, presses type instead of steering or reaching the
  // world; only the movement keys steer
  void SetKey(Key key, bool down);
  void HandleText(const TextInputEvent& event) { ui_.HandleText(event); }
  EventSystem& ui() { return ui_; }
  WorldPointer& objects() { return objects_; }
  // Holds the joystick at `axes` (each -1 to 1, y up) the way the keys do, until released
  void HoldJoystick(glm::vec2 axes);
  void ReleaseJoystick();
  // Once per simulation step, before the world's: whoever holds the joystick reports its drag,
  // and presses on world objects report theirs
  void Update();

  // Where a held deflection presses the joystick: low on the screen, in the middle
  glm::vec2 HoldOrigin() const;

 private:
  enum class Owner { None, Pointer, Hold };

  // The deflection the keys or a scripted hold ask for, if any
  std::optional<glm::vec2> HeldAxes() const;
  void Release();
  void ForgetLostJoystick();

  ObjectWorld& world_;
  EventSystem ui_;
  WorldPointer objects_;
  Owner owner_ = Owner::None;
  long long pointerId_ = 0;
  // Where the pointer holding the joystick last was, in screen pixels
  glm::vec2 pointerAt_{0.0f};
  Ref<VirtualJoystick> joystick_;
  std::set<Key> keys_;
  std::optional<glm::vec2> scriptedHold_;
};

}  // namespace engine
