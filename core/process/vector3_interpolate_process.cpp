// The delay, the eased interpolation and the final value of the 3-vector process.
#include "core/process/vector3_interpolate_process.h"

#include <utility>

#include "core/process/time_fraction.h"

namespace Orvane::Core::Runtime::Process {

void Vector3InterpolateProcess::SetInfo(glm::vec3 from, glm::vec3 to, float duration, float delay,
                                        EaseCurve easeCurve, CompletedAction onCompletedAction) {
  fromVector3_ = from;
  toVector3_ = to;
  duration_ = duration;
  delay_ = delay;
  easeCurve_ = std::move(easeCurve);
  onCompletedAction_ = std::move(onCompletedAction);
  // Only SetInfo arms the delay; launching again without it goes straight to the interpolation.
  isDelaying_ = delay > 0.0f;
  ClearAttached();
}

void Vector3InterpolateProcess::Update(float dt) {
  t_ += dt;
  if (isDelaying_) {
    if (t_ >= delay_) {
      // With a delay of 0.5 and passes of 0.2, the third pass ends the delay at 0.6, and the
      // fourth writes the first value at 0.2.
      t_ = 0.0f;
      isDelaying_ = false;
    }
    return;
  }
  if (t_ >= duration_) {
    Terminate();
  } else {
    TimeUpdated();
  }
}

void Vector3InterpolateProcess::TimeUpdated() {
  float x = TimeFraction(t_, duration_);
  // The end value goes through the curve too: one that returns 0.9 for 1 stops a tenth short of
  // toVector3_.
  if (easeCurve_) x = easeCurve_(x);
  curVector3_ = fromVector3_ + (toVector3_ - fromVector3_) * x;
}

void Vector3InterpolateProcess::OnTerminate() {
  t_ = duration_;
  TimeUpdated();
  // Read after TimeUpdated, because an override may cancel there, as TransformScaleProcess does.
  if (State() != ProcessState::CANCELLED && onCompletedAction_) onCompletedAction_();
}

}  // namespace Orvane::Core::Runtime::Process
