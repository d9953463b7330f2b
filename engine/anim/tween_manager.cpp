/*
 * Builds tweens, keeps them in one list and steps them on each Update. To, DelayedCall, Path and
 * Shake wrap the caller's functions into a Tween and hand it to Add. Kill and KillAll only change
 * a tween's state; entries leave the list in Update alone, after its loop, so callbacks may kill
 * tweens while the list is being walked.
 */
#include "engine/anim/tween_manager.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace engine {
namespace {

bool Inactive(const std::unique_ptr<Tween>& tween) {
  return !tween->IsActive();
}

}  // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  // By index and up to the size at the start: tweens created by callbacks are appended and wait
  for (size_t i = 0, count = tweens_.size(); i < count; ++i) {
    tweens_[i]->Advance(scaledDelta, unscaledDelta);
  }
  // Erasing inside the loop would shift the indexes and could destroy a tween whose own callback
  // is still running.
  std::erase_if(tweens_, Inactive);
}

Tween& TweenManager::DelayedCall(float seconds, std::function<void()> callback) {
  return Add(Tween::MakeCall(seconds, std::move(callback)));
}

Tween& TweenManager::To(std::function<float()> getter, std::function<void(float)> setter,
                        float endValue, float duration) {
  return Add(Tween::MakeValue(std::move(getter), std::move(setter), endValue, duration));
}

Tween& TweenManager::To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                        glm::vec3 endValue, float duration) {
  return Add(Tween::MakeValue(std::move(getter), std::move(setter), endValue, duration));
}

Tween& TweenManager::Path(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                          std::vector<glm::vec3> waypoints, float duration, PathOptions options) {
  // Shared by both lambdas and empty until capture runs, because the path needs the position the
  // value has when the tween starts.
  auto path = std::make_shared<std::optional<engine::Path>>();
  auto capture = [path, getter = std::move(getter), waypoints = std::move(waypoints), options] {
    path->emplace(getter(), waypoints, options);
  };
  auto apply = [path, setter = std::move(setter)](float progress) {
    if (*path) setter((*path)->At(progress));
  };
  return Add(Tween::MakeCustom(std::move(capture), std::move(apply), duration));
}

Tween& TweenManager::Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                           float duration, ShakeOptions options) {
  struct State {
    engine::Shake shake;
    glm::vec3 applied{0.0f};
  };
  auto state = std::make_shared<State>(State{engine::Shake(duration, options)});
  auto capture = [state] { state->applied = glm::vec3(0.0f); };
  auto apply = [state, getter = std::move(getter), setter = std::move(setter)](float progress) {
    const glm::vec3 offset = state->shake.Offset(progress);
    // Takes off the previous offset while adding the new one: a value of 10 holding an offset of 2
    // gets 10 - 1 - 2 = 7 for a new offset of -1, which is the base of 8 plus -1.
    setter(getter() + offset - state->applied);
    state->applied = offset;
  };
  // Replaces the tween's default OutQuad, which would bend the progress passed to Offset.
  return Add(Tween::MakeCustom(std::move(capture), std::move(apply), duration))
      .SetEase(Ease::Linear);
}

int TweenManager::Kill(const Object* target, bool complete) {
  // A null target would otherwise match every tween that has none.
  if (!target) return 0;
  int killed = 0;
  // Up to the size at the start, so that tweens created by OnComplete callbacks survive
  for (size_t i = 0, count = tweens_.size(); i < count; ++i) {
    Tween& tween = *tweens_[i];
    // Ended tweens stay listed until the next Update and must not be counted.
    if (!tween.IsActive() || !tween.HasTarget(target)) continue;
    ++killed;
    tween.Kill(complete);
  }
  return killed;
}

void TweenManager::KillAll() {
  // Killing without completing runs no callbacks, so the list cannot grow during this loop.
  for (auto& tween : tweens_) tween->Kill();
}

int TweenManager::ActiveCount() const {
  auto active = [](const std::unique_ptr<Tween>& tween) { return tween->IsActive(); };
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), active));
}

Tween& TweenManager::Add(std::unique_ptr<Tween> tween) {
  // Taken before the move empties the pointer; the Tween itself stays where it is.
  Tween& added = *tween;
  tweens_.push_back(std::move(tween));
  return added;
}

}  // namespace engine
