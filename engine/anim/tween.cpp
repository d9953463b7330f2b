/*
 * Moves a value, a custom action or a plain wait through time. Advance adds the frame's delta to
 * position_, waits out the delay, has Start capture the start value once, then splits the time
 * played into a loop number and a progress within it, which Show eases and hands to the driver.
 * Finish shows the end of the last loop and runs the completion callbacks. Callbacks run through
 * Guarded, which can turn state_ to Killed in the middle of a step, so its result or the state is
 * checked before more callbacks follow.
 */
#include "engine/anim/tween.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "engine/base/log.h"
#include "engine/scene/object.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas that meet at height 1. Each later branch shifts t to the middle of its arc and
// adds that arc's lowest height: at t = 1.5 / 2.75 the second arc is at 0.75, and at t = 1 the
// last gives 0.015625 + 0.984375 = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.f, 1.f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return (1 - std::cos(t * kPi)) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      // Both halves give 0.5 at t = 0.5, so the curve has no jump where the branch changes.
      return t < 0.5f ? 2 * t * t : 1 - std::pow(2 - 2 * t, 2.f) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.f);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(2 - 2 * t, 3.f) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack:
      return 1 + (kBack + 1) * std::pow(t - 1, 3.f) + kBack * std::pow(t - 1, 2.f);
    case Ease::InOutBack:
      // Each half dips past its own end: t = 0.25 gives about -0.1, and t = 0.75 about 1.1.
      return t < 0.5f
                 ? std::pow(2 * t, 2.f) * ((kBackInOut + 1) * 2 * t - kBackInOut) / 2
                 : (std::pow(2 * t - 2, 2.f) * ((kBackInOut + 1) * (2 * t - 2) + kBackInOut) + 2) /
                       2;
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::InOutBounce:
      // Each half plays a whole bounce at double speed and half height, the first one mirrored.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::OutElastic:
      // The formula gives about 1.0005 at t = 1, so both ends are returned exactly.
      if (t == 0 || t == 1) return t;
      return std::pow(2.f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
  }
  return t;
}

// Reads the start value and writes progress; delayed calls have none
class Tween::Driver {
 public:
  virtual ~Driver() = default;
  virtual void Capture() = 0;
  // 0 is the start value, 1 the end value; incremental loops go past 1
  virtual void Apply(float progress) = 0;
};

// Blends from the captured start to an absolute end value. Progress above 1 carries on along the
// same line: from 2 to 5, a progress of 2.5 writes 2 + 3 * 2.5 = 9.5.
template <class V>
class Tween::ValueDriver final : public Tween::Driver {
 public:
  ValueDriver(std::function<V()> getter, std::function<void(V)> setter, V endValue)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

  void Capture() override { start_ = getter_(); }
  // The end is written as given, so a finished tween lands on it without rounding error
  void Apply(float progress) override {
    setter_(progress == 1 ? end_ : start_ + (end_ - start_) * progress);
  }

 private:
  std::function<V()> getter_;
  std::function<void(V)> setter_;
  V start_{};
  V end_;
};

class Tween::CustomDriver final : public Tween::Driver {
 public:
  CustomDriver(std::function<void()> capture, std::function<void(float)> apply)
      : capture_(std::move(capture)), apply_(std::move(apply)) {}

  void Capture() override { capture_(); }
  void Apply(float progress) override { apply_(progress); }

 private:
  std::function<void()> capture_;
  std::function<void(float)> apply_;
};

// Other exception types pass through to the caller. The state is overwritten even when it is
// already Completed, which is how Finish learns that a callback in Show threw.
template <class F>
bool Tween::Guarded(F&& callback) {
  try {
    callback();
    return true;
  } catch (const std::exception& error) {
    Log::Error(fmt::format("A tween callback threw, so its tween was killed: {}", error.what()));
    state_ = State::Killed;
    return false;
  }
}

// A negative duration becomes 0, which makes Advance finish the tween as soon as the delay is
// over.
Tween::Tween(float duration, std::unique_ptr<Driver> driver, std::function<void()> onTimeUp)
    : duration_(std::max(duration, 0.f)),
      driver_(std::move(driver)),
      onTimeUp_(std::move(onTimeUp)) {}

// Defined here because deleting driver_ needs the full Driver type, which the header only
// declares.
Tween::~Tween() = default;

std::unique_ptr<Tween> Tween::MakeValue(std::function<float()> getter,
                                        std::function<void(float)> setter, float endValue,
                                        float duration) {
  // Plain new, because std::make_unique cannot reach the private constructor.
  return std::unique_ptr<Tween>(new Tween(
      duration,
      std::make_unique<ValueDriver<float>>(std::move(getter), std::move(setter), endValue),
      nullptr));
}

std::unique_ptr<Tween> Tween::MakeValue(std::function<glm::vec3()> getter,
                                        std::function<void(glm::vec3)> setter, glm::vec3 endValue,
                                        float duration) {
  return std::unique_ptr<Tween>(new Tween(
      duration,
      std::make_unique<ValueDriver<glm::vec3>>(std::move(getter), std::move(setter), endValue),
      nullptr));
}

std::unique_ptr<Tween> Tween::MakeCall(float seconds, std::function<void()> callback) {
  // The callback goes in as onTimeUp_, which leaves OnComplete free for the caller. With several
  // loops it still runs once, after the last.
  return std::unique_ptr<Tween>(new Tween(seconds, nullptr, std::move(callback)));
}

std::unique_ptr<Tween> Tween::MakeCustom(std::function<void()> capture,
                                         std::function<void(float)> apply, float duration) {
  return std::unique_ptr<Tween>(new Tween(
      duration, std::make_unique<CustomDriver>(std::move(capture), std::move(apply)), nullptr));
}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = std::max(seconds, 0.f);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  // Any negative count means endless and 0 becomes 1, so a finite tween has at least one loop.
  loops_ = loops < 0 ? -1 : std::max(loops, 1);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  ignoreTimeScale_ = ignoreTimeScale;
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  target_ = target;
  // The shared token can still be read after the target is gone; target_ itself is only compared
  // from here on.
  targetLiveness_ = target ? target->LivenessToken() : nullptr;
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  onUpdate_ = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  if (!IsActive()) return;
  if (!complete || TargetDead()) {
    state_ = State::Killed;
    return;
  }
  // A tween killed during its delay has not read its start value yet, so it is captured now. If
  // that throws, Guarded has already marked the tween killed.
  if (!started_ && !Start()) return;
  Finish();
}

float Tween::Elapsed() const {
  return std::max(position_ - delay_, 0.f);
}

void Tween::Advance(float scaledDelta, float unscaledDelta) {
  if (!IsActive()) return;
  if (TargetDead()) {
    state_ = State::Killed;
    return;
  }
  position_ += ignoreTimeScale_ ? unscaledDelta : scaledDelta;
  if (position_ < delay_) return;
  if (!started_ && !Start()) return;
  const float played = position_ - delay_;
  // With a duration of 2 and 3 loops, the tween finishes once 6 seconds are played. A zero
  // duration finishes even an endless tween, and keeps the division below valid.
  if (duration_ <= 0 || (loops_ >= 0 && played >= duration_ * static_cast<float>(loops_))) {
    Finish();
    return;
  }
  // 5 seconds played at a duration of 2 gives 2.5: loop 2, halfway through. A long frame may skip
  // whole loops, and only the position it lands on is shown.
  const float loops = played / duration_;
  const int loop = static_cast<int>(loops);
  Show(loop, loops - static_cast<float>(loop));
}

bool Tween::Start() {
  started_ = true;
  return !driver_ || Guarded([this] { driver_->Capture(); });
}

void Tween::Show(int loop, float loopProgress) {
  if (driver_) {
    // Odd loops run backwards. Time is mirrored before easing, so the way back retraces the same
    // curve, and a Yoyo tween of 2 loops ends on its start value.
    const bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    const float eased = Evaluate(ease_, backwards ? 1 - loopProgress : loopProgress);
    // Each finished loop adds a full start-to-end distance, so loop 2 at an eased 0.5 applies 2.5.
    const float cycles = loopType_ == LoopType::Incremental ? static_cast<float>(loop) : 0.f;
    if (!Guarded([&] { driver_->Apply(cycles + eased); })) return;
  }
  if (onUpdate_) Guarded(onUpdate_);
}

void Tween::Finish() {
  // Loops count from 0, so 3 loops end on loop 2.
  const int loop = loops_ < 0 ? CurrentLoop() : loops_ - 1;
  // Drops any overshoot of the last frame: delay 1, duration 2 and 3 loops give 7, and Elapsed
  // then returns 6.
  position_ = delay_ + duration_ * static_cast<float>(loop + 1);
  // Set first so that a Kill from any of the callbacks below changes nothing
  state_ = State::Completed;
  Show(loop, 1);
  // A throw inside Show has made the state Killed, and a killed tween must not report completion.
  if (state_ != State::Completed) return;
  // Moved out because they run once, and a callback may replace them while running
  if (auto timeUp = std::move(onTimeUp_); timeUp && !Guarded(timeUp)) return;
  if (auto complete = std::move(onComplete_)) Guarded(complete);
}

int Tween::CurrentLoop() const {
  return duration_ > 0 ? static_cast<int>(Elapsed() / duration_) : 0;
}

// A tween without a target has no token and so never counts as dead.
bool Tween::TargetDead() const {
  return targetLiveness_ && !targetLiveness_->alive;
}

}  // namespace engine
