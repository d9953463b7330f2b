// Moves a 3-vector from one value to another over a duration, after an optional delay and along
// an optional easing curve; reusable through a MemoryPool.
#pragma once

#include <functional>
#include <glm/vec3.hpp>

#include "core/pool/i_poolable.h"
#include "core/process/process.h"

namespace Orvane::Core::Runtime::Process {

class Vector3InterpolateProcess : public Process, public Pool::IPoolable {
 public:
  // Maps the time fraction (0 to 1) to the interpolation fraction; may leave 0 to 1
  using EaseCurve = std::function<float(float)>;
  using CompletedAction = std::function<void()>;

  Vector3InterpolateProcess() = default;

  // Also drops the chained successors, so a pooled process starts without those of its last run.
  // The curve and the action may be empty.
  void SetInfo(glm::vec3 from, glm::vec3 to, float duration, float delay, EaseCurve easeCurve,
               CompletedAction onCompletedAction);

  glm::vec3 fromVector3() const { return fromVector3_; }
  glm::vec3 toVector3() const { return toVector3_; }
  // Seconds since the start, or since the delay began while delaying
  float t() const { return t_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  bool isDelaying() const { return isDelaying_; }
  glm::vec3 curVector3() const { return curVector3_; }

  // Waits out the delay (the time beyond it is dropped), then writes the value on every pass
  // until the duration is reached
  void Update(float dt) override;
  void Pause(bool) override {}
  void OnBegin() override { t_ = 0.0f; }
  // Writes the end value, then calls the completion action unless the process was cancelled
  void OnTerminate() override;
  void Reset() override { t_ = 0.0f; }

 protected:
  // Computes curVector3 for the current time, not clamped; subclasses then write it out
  virtual void TimeUpdated();

 private:
  glm::vec3 fromVector3_{0.0f};
  glm::vec3 toVector3_{0.0f};
  float t_ = 0.0f;
  float duration_ = 0.0f;
  float delay_ = 0.0f;
  bool isDelaying_ = false;
  CompletedAction onCompletedAction_;
  EaseCurve easeCurve_;
  glm::vec3 curVector3_{0.0f};
};

}  // namespace Orvane::Core::Runtime::Process
