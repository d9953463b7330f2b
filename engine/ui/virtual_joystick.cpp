/*
 * Turns one press at a time into a pair of axes no longer than 1: PointerDown fixes the origin,
 * Drag measures from it in units of ScreenRadius, and PointerUp or disabling returns the axes to
 * zero. A joystick enters its world's registry when it wakes and leaves it on destruction.
 * GetJoystick looks it up there by name.
 */
#include "engine/ui/virtual_joystick.h"

#include <glm/geometric.hpp>

#include "engine/scene/object_world.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

VirtualJoystick* JoystickRegistry::Find(std::string_view name) const {
  auto it = joysticks_.find(name);
  return it == joysticks_.end() ? nullptr : it->second.get();
}

void JoystickRegistry::Register(VirtualJoystick& joystick) {
  if (!joystick.joystickName.empty()) joysticks_[joystick.joystickName] = &joystick;
}

void JoystickRegistry::Unregister(const VirtualJoystick& joystick) {
  auto it = joysticks_.find(joystick.joystickName);
  // A joystick woken later may have taken the name over, so the entry goes only while it still
  // refers to this one.
  if (it != joysticks_.end() && it->second.Identity() == &joystick) joysticks_.erase(it);
}

VirtualJoystick* VirtualJoystick::GetJoystick(const ObjectWorld& world, std::string_view name) {
  return world.require<JoystickRegistry>().Find(name);
}

void VirtualJoystick::Awake() {
  objectWorld().require<JoystickRegistry>().Register(*this);
}

void VirtualJoystick::OnDestroy() {
  objectWorld().require<JoystickRegistry>().Unregister(*this);
}

float VirtualJoystick::ScreenRadius() const {
  // The outermost canvas lays out and scales everything under it
  const Canvas* root = nullptr;
  for (const Transform* node = &transform(); node; node = node->parent()) {
    if (const auto* canvas = node->gameObject()->GetComponent<Canvas>()) root = canvas;
  }
  return root ? radius * root->scaleFactor() : radius;
}

void VirtualJoystick::PointerDown(glm::vec2 screenPosition) {
  if (!isActiveAndEnabled() || held_) return;
  held_ = true;
  origin_ = screenPosition;
  axes_ = {0.0f, 0.0f};
  OnPointerDown.Invoke();
}

void VirtualJoystick::Drag(glm::vec2 screenPosition) {
  if (!isActiveAndEnabled() || !held_) return;
  glm::vec2 offset = (screenPosition - origin_) / ScreenRadius();
  // Screen y grows downwards; the joystick's vertical axis points up
  offset.y = -offset.y;
  float length = glm::length(offset);
  // With a radius of 100 pixels, a drag of (300, 400) gives the offset (3, -4), length 5, and axes
  // (0.6, -0.8).
  axes_ = length > 1.0f ? offset / length : offset;
  OnDrag.Invoke();
}

void VirtualJoystick::PointerUp() {
  // Tests held_ alone, not whether the joystick is enabled, because OnDisable releases through
  // here.
  if (!held_) return;
  held_ = false;
  axes_ = {0.0f, 0.0f};
  OnPointerUp.Invoke();
}

void VirtualJoystick::OnDisable() {
  PointerUp();
}

}  // namespace engine
