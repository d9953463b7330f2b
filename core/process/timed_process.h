// A process that runs for a fixed duration and reports its elapsed time on every pass.
#pragma once

#include "core/process/process.h"

namespace Orvane::Core::Runtime::Process {

class TimedProcess : public Process {
 public:
  explicit TimedProcess(float duration) : duration_(duration) {}

  // Seconds since construction; launching again does not reset it
  float t() const { return t_; }
  float duration() const { return duration_; }
  float TimePortion() const;

  // Terminates once the duration is reached, else reports the time through TimeUpdated
  void Update(float dt) override;
  void Pause(bool) override {}
  void OnBegin() override {}
  // Reports the time once more, at exactly the duration
  void OnTerminate() override;

 protected:
  virtual void TimeUpdated() {}

 private:
  float t_ = 0.0f;
  float duration_;
};

}  // namespace Orvane::Core::Runtime::Process
