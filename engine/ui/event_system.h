// Pointer input for the UI canvas. A press goes to the topmost graphic under it that takes
// presses (raycast targets whose canvas groups block raycasts, in drawing order) and from there
// to the nearest control on it or above it; a press on the UI is kept from the joystick and
// the scene even when no control takes it. A click is a press and release on the same control.
// Typed text goes to the focused input field. Scripts click controls by object with Tap.
#pragma once

#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "engine/base/input_event.h"
#include "engine/scene/object.h"

namespace engine {

class GameObject;
class Graphic;
class Selectable;
class ObjectWorld;

enum class TapResult { Clicked, Absent, NoControl, Inactive, NotInteractable };
// Why a tap did what it did, for the script's error message
std::string_view Describe(TapResult result);

class EventSystem {
 public:
  explicit EventSystem(const ObjectWorld& world) : world_(world) {}

  // True when the press landed on the UI
  bool PointerDown(const PointerEvent& event);
  // True when the pointer's press belongs to the UI
  bool PointerMove(const PointerEvent& event);
  bool PointerUp(const PointerEvent& event);
  void HandleText(const TextInputEvent& event);
  // Some input field has the keyboard
  bool HasTextFocus() const;

  // Clicks the control on the object as a press and release on it would, wherever it is on
  // the screen and whatever covers it. Absent: no object (or a destroyed one); NoControl: no
  // control on it; Inactive: the object, its control or its canvas is not active;
  // NotInteractable: the control or a canvas group above it does not take input
  TapResult Tap(GameObject* object);

  // The topmost graphic that takes presses at a screen point (pixels, y down), or null
  Graphic* Raycast(glm::vec2 screenPoint) const;
  // The control a press on that graphic goes to, or null
  static Selectable* ControlFor(const Graphic* graphic);

 private:
  struct Press {
    long long pointerId = 0;
    // Empty when the press landed on UI that takes no input
    Ref<Selectable> control;
  };
  void Release(Press& press);
  static void Click(Selectable& control);

  const ObjectWorld& world_;
  std::vector<Press> presses_;
};

}  // namespace engine
