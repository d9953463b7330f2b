// The delay, the clamped alpha and the final value of the sprite fade.
#include "core/process/sprite_fade_process.h"

#include <algorithm>
#include <utility>

#include "core/process/time_fraction.h"

namespace Orvane::Core::Runtime::Process {

void SpriteFadeProcess::SetInfo(engine::Ref<engine::SpriteRenderer> spriteRenderer, float toAlpha,
                                float duration, float delay, CompletedAction onCompletedAction) {
  spriteRenderer_ = std::move(spriteRenderer);
  // A renderer already gone is noticed, and the process cancelled, on its first value
  if (spriteRenderer_) fromAlpha_ = spriteRenderer_->color.a;
  toAlpha_ = toAlpha;
  duration_ = duration;
  delay_ = delay;
  onCompletedAction_ = std::move(onCompletedAction);
  isDelaying_ = delay > 0.0f;
  ClearAttached();
}

void SpriteFadeProcess::Update(float dt) {
  t_ += dt;
  if (isDelaying_) {
    if (t_ >= delay_) {
      t_ = 0.0f;
      isDelaying_ = false;
    }
  } else if (t_ >= duration_) {
    Terminate();
  } else {
    TimeUpdated();
  }
  if (State() == ProcessState::TERMINATED && !spriteRenderer_) Cancel();
}

void SpriteFadeProcess::TimeUpdated() {
  if (!spriteRenderer_) {
    Cancel();
    return;
  }
  const float x = std::clamp(TimeFraction(t_, duration_), 0.0f, 1.0f);
  curColor_ = glm::vec4(1.0f, 1.0f, 1.0f, fromAlpha_ + (toAlpha_ - fromAlpha_) * x);
  spriteRenderer_->color = curColor_;
}

void SpriteFadeProcess::OnTerminate() {
  t_ = duration_;
  TimeUpdated();
  if (State() != ProcessState::CANCELLED && onCompletedAction_) onCompletedAction_();
}

}  // namespace Orvane::Core::Runtime::Process
