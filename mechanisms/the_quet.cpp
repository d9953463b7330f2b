#include "mechanisms/the_quet.h"

#include <algorithm>

#include "engine/base/time.h"
#include "engine/scene/transform.h"
#include "mechanisms/may_quet_the.h"

void TheQuet::LoadStart() {
  transform().SetLocalPosition(PositionStart);
}

void TheQuet::OnPointerPress(const engine::PointerEvent& pointer) {
  posStart = glm::vec3(pointer.position, 0.0f);
}

void TheQuet::OnPointerDrag(const engine::PointerEvent& pointer) {
  glm::vec3 local = transform().localPosition();
  // Screen y grows downwards: a finger lower than the press pulls the card towards -x
  if (pointer.position.y > posStart.y) local.x -= time().deltaTime * Speed;
  if (pointer.position.y < posStart.y) local.x += time().deltaTime * Speed;
  local.x = std::clamp(local.x, kMinX, kMaxX);
  transform().SetLocalPosition(local);
  if (MayQuetThe) MayQuetThe->CheckState(local.x);
}
