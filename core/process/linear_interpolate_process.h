// Moves a number towards an end value at a constant speed until it is within epsilon of it.
#pragma once

#include "core/process/multicast_callback.h"
#include "core/process/process.h"

namespace Orvane::Core::Runtime::Process {

// The speed is in units per second and its sign is the caller's choice: a speed pointing away
// from the end never arrives
class LinearInterpolateProcess : public Process {
 public:
  LinearInterpolateProcess(float start, float end, float speed, float epsilon)
      : start_(start), end_(end), current_(start), speed_(speed), epsilon_(epsilon) {}

  // Called with Current after every step and once more with the end value
  MulticastCallback<float> TimeUpdateCallback;

  float start() const { return start_; }
  float end() const { return end_; }
  float speed() const { return speed_; }
  float epsilon() const { return epsilon_; }
  float Current() const { return current_; }

  // Terminates once within epsilon of the end, else steps; a step that would pass the end
  // stops on it
  void Update(float dt) override;
  void Pause(bool) override {}
  void OnBegin() override {}
  // Current becomes the end value, reported through TimedUpdate
  void OnTerminate() override;

 protected:
  virtual void TimedUpdate() { TimeUpdateCallback.Invoke(current_); }

  float start_;
  float end_;
  float current_;
  float speed_;
  float epsilon_;
};

}  // namespace Orvane::Core::Runtime::Process
