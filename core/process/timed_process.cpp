// The clock of a timed process.
#include "core/process/timed_process.h"

#include "core/process/time_fraction.h"

namespace Orvane::Core::Runtime::Process {

float TimedProcess::TimePortion() const {
  return TimeFraction(t_, duration_);
}

void TimedProcess::Update(float dt) {
  t_ += dt;
  if (duration_ <= t_) {
    Terminate();
  } else {
    TimeUpdated();
  }
}

void TimedProcess::OnTerminate() {
  // Drops the overshoot: with a duration of 1 and passes of 0.4, t_ reaches 1.2 and the last
  // report still gives a portion of 1.
  t_ = duration_;
  TimeUpdated();
}

}  // namespace Orvane::Core::Runtime::Process
