/*
 * Tweens a UI element between end points that Awake computes once from its resting state. Play and
 * OutBack choose the move or scale methods by motionType, and these finish in TweenPosition or
 * TweenScale. The motion methods do nothing until Awake has set captured.
 */
#include "ui/motion_ui.h"

#include "engine/scene/transform.h"
#include "engine/world.h"

namespace {

glm::vec2 EntryOffset(MoveType side, float range) {
  switch (side) {
    case MoveType::Left:
      return {-range, 0.0f};
    case MoveType::Right:
      return {range, 0.0f};
    case MoveType::Bottom:
      return {0.0f, -range};
    case MoveType::Top:
      return {0.0f, range};
  }
  return glm::vec2(0.0f);
}

}  // namespace

void MotionUI::Awake() {
  rt = GetComponent<engine::RectTransform>();
  const glm::vec2 position = rt ? rt->anchoredPosition : glm::vec2(0.0f);
  posstart = position;
  if (motionType == MotionType::Move) {
    posennd = position;
    // Resting at (0, 50) with a Left entry and a range of 300, the element starts from (-300, 50).
    posstart = posennd + EntryOffset(moType, range);
  }
  if (motionType == MotionType::Scale) {
    scalestart = transform().localScale();
    scaleend = scalestart + glm::vec3(scale);
  }
  captured = true;
}

void MotionUI::OnEnable() {
  if (isendablerun) Play();
}

void MotionUI::Play() {
  if (motionType == MotionType::Move) OnMove();
  if (motionType == MotionType::Scale) OnScale();
}

void MotionUI::OutBack() {
  if (motionType == MotionType::Move) MoveOut();
  if (motionType == MotionType::Scale) ScaleOut();
}

void MotionUI::OnMove() {
  if (!captured || !rt) return;
  rt->anchoredPosition = posstart;
  TweenPosition(posennd);
}

void MotionUI::MoveOut() {
  if (!captured || !rt) return;
  // The exit starts from wherever the element is now, even halfway through an entrance.
  TweenPosition(posstart);
}

void MotionUI::OnScale() {
  if (!captured) return;
  // A resting scale of 1 with scale at 0.5 starts at 1.5 and shrinks to 1.
  transform().SetLocalScale(scalestart + glm::vec3(scale));
  TweenScale(scalestart);
}

void MotionUI::ScaleOut() {
  if (!captured) return;
  transform().SetLocalScale(scalestart);
  TweenScale(scaleend);
}

void MotionUI::TweenPosition(glm::vec2 end) {
  auto& tweens = world().tweens();
  // Tweens carry this component as their target, which is how the running one is found; left
  // alive, it would write the same position as the new one.
  tweens.Kill(this);
  tweens
      .To([this] { return rt ? glm::vec3(rt->anchoredPosition, 0.0f) : glm::vec3(0.0f); },
          [this](glm::vec3 position) {
            if (rt) rt->anchoredPosition = glm::vec2(position);
          },
          glm::vec3(end, 0.0f), duration)
      .SetEase(ease)
      .SetTarget(this);
}

void MotionUI::TweenScale(glm::vec3 end) {
  auto& tweens = world().tweens();
  tweens.Kill(this);
  tweens
      .To([this] { return transform().localScale(); },
          [this](glm::vec3 value) { transform().SetLocalScale(value); }, end, duration)
      .SetEase(ease)
      .SetTarget(this);
}
