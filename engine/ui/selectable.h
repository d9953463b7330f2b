// Base of the UI controls: whether it takes input, the graphic it tints to show its state
// (normal, pressed, disabled), and the pointer hooks the event system calls.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/component.h"
#include "engine/ui/graphic.h"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable = true;
  // The first graphic on the control's object when not set
  Ref<Graphic> targetGraphic;
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable, active and enabled, and no canvas group above says otherwise
  bool IsInteractable() const;
  bool isPressed() const { return pressCount_ > 0; }
  Graphic* ResolvedTargetGraphic() const;
  // Multiplies the target graphic's colour when it is drawn
  glm::vec4 CurrentTint() const;

  // Called by the event system with screen points in pixels, y down
  virtual void OnPointerDown(glm::vec2 /*screenPoint*/) {}
  virtual void OnDrag(glm::vec2 /*screenPoint*/) {}
  virtual void OnPointerUp() {}
  // A press and release on the control, or a tap by script
  virtual void OnClick() {}

  void OnDisable() override { pressCount_ = 0; }

  template <class V>
  void Reflect(V& v) {
    v("interactable", interactable);
    v("targetGraphic", targetGraphic);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
  }

 private:
  friend class EventSystem;
  int pressCount_ = 0;
};

}  // namespace engine
