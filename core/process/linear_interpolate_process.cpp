// The constant-speed step of the linear interpolation.
#include "core/process/linear_interpolate_process.h"

#include <cmath>

namespace Orvane::Core::Runtime::Process {

void LinearInterpolateProcess::Update(float dt) {
  if (std::abs(current_ - end_) <= epsilon_) {
    Terminate();
    return;
  }
  const float next = current_ + speed_ * dt;
  // Passing the end would carry the value ever further away from it
  current_ = (end_ - current_) * (end_ - next) < 0.0f ? end_ : next;
  TimedUpdate();
}

void LinearInterpolateProcess::OnTerminate() {
  current_ = end_;
  TimedUpdate();
}

}  // namespace Orvane::Core::Runtime::Process
