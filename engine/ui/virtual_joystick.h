// The on-screen joystick: pointer presses, drags and releases deflect its axes and reach the
// callback lists of whoever listens. Joysticks are found by the name they register under, in the
// registry of their own world.
#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <string_view>

#include "engine/base/callback_list.h"
#include "engine/scene/component.h"

namespace engine {

class ObjectWorld;
class VirtualJoystick;

// The joysticks of one world by name, a service of that world; the last one woken under a name
// holds it until it is destroyed
class JoystickRegistry {
 public:
  VirtualJoystick* Find(std::string_view name) const;
  void Register(VirtualJoystick& joystick);
  void Unregister(const VirtualJoystick& joystick);

 private:
  // A world torn down without callbacks leaves dead handles, which lookups read as absent
  std::map<std::string, Ref<VirtualJoystick>, std::less<>> joysticks_;
};

class VirtualJoystick : public Component {
 public:
  std::string joystickName;
  // Canvas units of drag for a full deflection: on the screen it scales with the canvas above
  // it, as the HUD does, so that it keeps its size beside the HUD on any screen and pixel density
  float radius = 120.0f;

  CallbackList<> OnPointerDown;
  CallbackList<> OnPointerUp;
  CallbackList<> OnDrag;

  // Null when no live joystick of that world registered under the name
  static VirtualJoystick* GetJoystick(const ObjectWorld& world, std::string_view name);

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
