#include "engine/ui/virtual_joystick.h"

#include <glm/geometric.hpp>
#include <map>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

std::map<std::string, Ref<VirtualJoystick>, std::less<>>& Registry() {
  static std::map<std::string, Ref<VirtualJoystick>, std::less<>> registry;
  return registry;
}

}  // namespace

VirtualJoystick* VirtualJoystick::GetJoystick(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second.get();
}

void VirtualJoystick::Awake() {
  if (!joystickName.empty()) Registry()[joystickName] = this;
}

void VirtualJoystick::OnDestroy() {
  auto it = Registry().find(joystickName);
  if (it != Registry().end() && it->second.Identity() == this) Registry().erase(it);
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
  axes_ = length > 1.0f ? offset / length : offset;
  OnDrag.Invoke();
}

void VirtualJoystick::PointerUp() {
  if (!held_) return;
  held_ = false;
  axes_ = {0.0f, 0.0f};
  OnPointerUp.Invoke();
}

void VirtualJoystick::OnDisable() {
  PointerUp();
}

}  // namespace engine
