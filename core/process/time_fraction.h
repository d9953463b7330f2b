// The part of a duration that has passed, shared by the timed processes.
#pragma once

namespace Orvane::Core::Runtime::Process {

// A duration of zero or less counts as already over, so an instant change lands on its end value
// instead of dividing by zero
inline float TimeFraction(float t, float duration) {
  return duration > 0.0f ? t / duration : 1.0f;
}

}  // namespace Orvane::Core::Runtime::Process
