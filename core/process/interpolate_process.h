// A timed process whose value moves in a straight line from a start value to an end value.
#pragma once

#include "core/process/timed_process.h"

namespace Orvane::Core::Runtime::Process {

class InterpolateProcess : public TimedProcess {
 public:
  InterpolateProcess(float duration, float startValue, float endValue)
      : TimedProcess(duration), startValue_(startValue), difference_(endValue - startValue) {}

  float startValue() const { return startValue_; }
  float difference() const { return difference_; }
  float CurrentValue() const { return startValue_ + difference_ * TimePortion(); }

 private:
  float startValue_;
  float difference_;
};

}  // namespace Orvane::Core::Runtime::Process
