// The card of the card swipe: pressed, it slides along its slot (its local x) while the finger
// stays lower or higher on the screen than where it pressed, at a constant speed whatever the
// distance, and the reader judges every position.
#pragma once

#include <glm/vec3.hpp>

#include "engine/render/camera.h"
#include "engine/scene/pointer_target.h"

class MayQuetThe;

class TheQuet : public engine::Component, public engine::PointerTarget {
 public:
  static constexpr float kMinX = -0.15f;
  static constexpr float kMaxX = 0.12f;

  glm::vec3 PositionStart{0.0f};
  // Authoring aid
  glm::vec3 PositionEnd{0.0f};
  engine::Ref<engine::Camera> cam;
  engine::Ref<::MayQuetThe> MayQuetThe;
  // Local units a second
  float Speed = 0.4f;

  void LoadStart();

  void Start() override { LoadStart(); }
  void OnPointerPress(const engine::PointerEvent& pointer) override;
  void OnPointerDrag(const engine::PointerEvent& pointer) override;

  template <class V>
  void Reflect(V& v) {
    v("PositionStart", PositionStart);
    v("PositionEnd", PositionEnd);
    v("cam", cam);
    v("MayQuetThe", MayQuetThe);
    v("Speed", Speed);
  }

 private:
  // Screen pixels of the press
  glm::vec3 posStart{0.0f};
};
