// A UI element's entrance and exit: it slides in from one side or shrinks in from a larger scale,
// and goes back the same way. The resting place and scale are taken when the component is created.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/tween.h"
#include "engine/ui/rect_transform.h"
#include "ui/motion_type.h"

class MotionUI : public engine::Component {
 public:
  MotionType motionType = MotionType::Move;
  MoveType moType = MoveType::Left;
  // Anchored-position units
  float range = 0.0f;
  float scale = 0.0f;
  float duration = 0.0f;
  engine::Ease ease = engine::Ease::Linear;
  // Set by code, not content
  bool isendablerun = true;

  void Awake() override;
  void OnEnable() override;

  // Each motion replaces the one playing; before the component is created nothing moves
  void Play();
  void OutBack();
  void OnMove();
  void MoveOut();
  void OnScale();
  void ScaleOut();

  template <class V>
  void Reflect(V& v) {
    v("motionType", motionType);
    v("moType", moType);
    v("range", range);
    v("scale", scale);
    v("duration", duration);
    v("ease", ease);
  }

 private:
  void TweenPosition(glm::vec2 end);
  void TweenScale(glm::vec3 end);

  glm::vec2 posstart{0.0f};
  glm::vec2 posennd{0.0f};
  glm::vec3 scalestart{1.0f};
  glm::vec3 scaleend{1.0f};
  engine::Ref<engine::RectTransform> rt;
  // The resting place and scale have been taken
  bool captured = false;
};
