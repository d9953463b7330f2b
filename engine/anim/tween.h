// One animation over time (a value, or just a wait) with easing, delay, loops and callbacks.
// TweenManager creates, owns and advances tweens; callers configure them through chained setters.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <memory>

namespace engine {

class Object;
struct Liveness;

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
  InBounce,
  InOutBounce,
  OutElastic,
};

// Penner's easing curves; t is clamped to [0, 1]. Back and elastic overshoot the [0, 1] range.
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
 public:
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  ~Tween();

  Tween& SetEase(Ease ease);
  // Waited once before the start value is read; loops do not repeat it
  Tween& SetDelay(float seconds);
  // loops = -1 repeats forever
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetUpdate(bool ignoreTimeScale);
  // The tween dies silently with its target and TweenManager::Kill finds it through it
  Tween& SetTarget(const Object* target);
  // Runs after every step, once the delay is over
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);

  // complete = true jumps to the end of the last loop (the current one when looping forever)
  // and runs OnUpdate and OnComplete
  void Kill(bool complete = false);
  bool IsActive() const { return state_ == State::Playing; }
  // Seconds played after the delay, across loops
  float Elapsed() const;

 private:
  friend class TweenManager;
  enum class State { Playing, Completed, Killed };
  class Driver;
  template <class V>
  class ValueDriver;
  class CustomDriver;

  Tween(float duration, std::unique_ptr<Driver> driver, std::function<void()> onTimeUp);
  static std::unique_ptr<Tween> MakeValue(std::function<float()> getter,
                                          std::function<void(float)> setter, float endValue,
                                          float duration);
  static std::unique_ptr<Tween> MakeValue(std::function<glm::vec3()> getter,
                                          std::function<void(glm::vec3)> setter, glm::vec3 endValue,
                                          float duration);
  static std::unique_ptr<Tween> MakeCall(float seconds, std::function<void()> callback);
  // `capture` runs when the tween starts, `apply` with the eased progress at every step
  static std::unique_ptr<Tween> MakeCustom(std::function<void()> capture,
                                           std::function<void(float)> apply, float duration);

  void Advance(float scaledDelta, float unscaledDelta);
  bool Start();
  void Show(int loop, float loopProgress);
  void Finish();
  int CurrentLoop() const;
  bool TargetDead() const;
  bool HasTarget(const Object* target) const { return target_ == target; }
  // Runs a callback; a std::exception is logged and kills this tween. False when it threw.
  template <class F>
  bool Guarded(F&& callback);

  float duration_;
  std::unique_ptr<Driver> driver_;
  std::function<void()> onTimeUp_;
  std::function<void()> onUpdate_;
  std::function<void()> onComplete_;
  Ease ease_ = Ease::OutQuad;
  float delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool ignoreTimeScale_ = false;
  const Object* target_ = nullptr;
  std::shared_ptr<Liveness> targetLiveness_;
  // Time advanced so far, the delay included
  float position_ = 0;
  bool started_ = false;
  State state_ = State::Playing;
};

}  // namespace engine
