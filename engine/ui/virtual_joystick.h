// The on-screen joystick: pointer presses, drags and releases deflect its axes and reach the
// callback lists of whoever listens. Joysticks are found by the name they register under.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "engine/base/callback_list.h"
#include "engine/scene/component.h"

namespace engine {

class VirtualJoystick : public Component {
 public:
  std::string joystickName;
  // Canvas units of drag for a full deflection: on the screen it scales with the canvas above
  // it, as the HUD does, so that it keeps its size beside the HUD on any screen and pixel density
  float radius = 120.0f;

  CallbackList<> OnPointerDown;
  CallbackList<> OnPointerUp;
  CallbackList<> OnDrag;

  static VirtualJoystick* GetJoystick(std::string_view name);

  float Horizontal() const { return axes_.x; }
  float Vertical() const { return axes_.y; }
  glm::vec2 Axes() const { return axes_; }
  bool IsHeld() const { return held_; }
  // The radius in screen pixels
  float ScreenRadius() const;
  // Where the press that holds it landed, in screen pixels
  glm::vec2 Origin() const { return origin_; }

  // Input routing calls these; a disabled joystick ignores them
  void PointerDown(glm::vec2 screenPosition);
  void Drag(glm::vec2 screenPosition);
  void PointerUp();

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class V>
  void Reflect(V& v) {
    v("joystickName", joystickName);
    v("radius", radius);
  }

 private:
  glm::vec2 origin_{0.0f};
  glm::vec2 axes_{0.0f};
  bool held_ = false;
};

}  // namespace engine
