// One button of the button panel: a tap slides it from its start to its pressed position in
// 0.3 s; once there it counts as pressed and calls the panel back.
#pragma once

#include <functional>
#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "engine/scene/pointer_target.h"

class DoorButton : public engine::Component, public engine::PointerTarget {
 public:
  static constexpr float kPressDuration = 0.3f;

  bool IsCompleted = false;
  glm::vec3 PositionStart{0.0f};
  glm::vec3 PositionEnd{0.0f};
  // Set by the panel; a button without one still moves and counts as pressed
  std::function<void()> callback;

  void Start() override { LoadPositionStart(); }
  void LoadPositionStart();
  void OnPointerTap(const engine::PointerEvent& pointer) override;

  template <class V>
  void Reflect(V& v) {
    v("IsCompleted", IsCompleted);
    v("PositionStart", PositionStart);
    v("PositionEnd", PositionEnd);
  }
};
