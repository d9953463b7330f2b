#include "engine/ui/ui_view.h"

#include <algorithm>

#include "engine/anim/tween.h"
#include "engine/anim/tween_manager.h"
#include "engine/scene/object_world.h"
#include "engine/ui/canvas_group.h"

namespace engine {

UIView::State UIView::state() const {
  if (!gameObject().activeSelf()) return State::Hidden;
  // An object activated by other means than Show is on screen all the same
  return state_ == State::Hidden ? State::Visible : state_;
}

bool UIView::IsVisible() const {
  State now = state();
  return now == State::Visible || now == State::Showing;
}

CanvasGroup& UIView::Group() {
  if (auto* group = GetComponent<CanvasGroup>()) return *group;
  return gameObject().AddComponent<CanvasGroup>();
}

void UIView::Apply(float progress) {
  progress_ = std::clamp(progress, 0.0f, 1.0f);
  Group().alpha = progress_;
  // The same curve both ways: it overshoots near the shown end, so a show pops in and a hide
  // swells a little before it shrinks, and turning round mid-way does not jump
  float pop = Evaluate(Ease::OutBack, progress_);
  transform().SetLocalScale(restingScale_ * (hiddenScale + (1.0f - hiddenScale) * pop));
}

void UIView::Show(bool instant) {
  State now = state();
  if (now == State::Visible || now == State::Showing) return;
  objectWorld().require<TweenManager>().Kill(this);
  if (now == State::Hidden) {
    restingScale_ = transform().localScale();
    progress_ = 0.0f;
  }
  state_ = State::Showing;
  gameObject().SetActive(true);
  Apply(progress_);
  ObjectWorld::Invoke([this] { onShowStart.Invoke(); });
  if (instant || showDuration <= 0.0f) {
    Finish(State::Visible);
    return;
  }
  // A hide turned round only has the rest of the way to go
  float duration = showDuration * (1.0f - progress_);
  objectWorld()
      .require<TweenManager>()
      .To([this] { return progress_; }, [this](float value) { Apply(value); }, 1.0f, duration)
      .SetEase(Ease::Linear)
      .SetUpdate(true)
      .SetTarget(this)
      .OnComplete([this] { Finish(State::Visible); });
}

void UIView::Hide(bool instant) {
  State now = state();
  if (now == State::Hidden || now == State::Hiding) return;
  objectWorld().require<TweenManager>().Kill(this);
  if (now == State::Visible) {
    restingScale_ = transform().localScale();
    progress_ = 1.0f;
  }
  state_ = State::Hiding;
  ObjectWorld::Invoke([this] { onHideStart.Invoke(); });
  if (instant || hideDuration <= 0.0f) {
    Finish(State::Hidden);
    return;
  }
  float duration = hideDuration * progress_;
  objectWorld()
      .require<TweenManager>()
      .To([this] { return progress_; }, [this](float value) { Apply(value); }, 0.0f, duration)
      .SetEase(Ease::Linear)
      .SetUpdate(true)
      .SetTarget(this)
      .OnComplete([this] { Finish(State::Hidden); });
}

void UIView::Finish(State reached) {
  state_ = reached;
  if (reached == State::Visible) {
    Apply(1.0f);
    ObjectWorld::Invoke([this] { onShowFinish.Invoke(); });
    return;
  }
  // Put back as it was, so that activating it by other means shows it whole
  Apply(1.0f);
  progress_ = 0.0f;
  gameObject().SetActive(false);
  ObjectWorld::Invoke([this] { onHideFinish.Invoke(); });
}

void UIView::OnDisable() {
  // Deactivated from outside mid-animation: the animation ends at once, callbacks included
  if (state_ == State::Showing || state_ == State::Hiding)
    objectWorld().require<TweenManager>().Kill(this, true);
}

}  // namespace engine
