// A date and time that changing the device's clock does not move: the wall clock read once,
// advanced by a monotonic clock that keeps counting while the application is in the background.
#pragma once

#include <chrono>
#include <functional>

#include "core/utils/time_utils.h"

namespace Orvane::Core::Runtime::Utils {

// Main thread only. The current clock is the device one unless another is installed (a test).
class TamperResistantClock {
 public:
  // Time since a fixed origin of its own; never goes back
  using MonotonicSource = std::function<std::chrono::nanoseconds()>;

  // Reads the device's wall clock now and follows DeviceMonotonic from then on
  TamperResistantClock();
  // Reads `now` at `start` and follows `monotonic` from there
  TamperResistantClock(std::chrono::system_clock::time_point start, MonotonicSource monotonic);

  static TamperResistantClock& Current();
  // Null restores the device clock; the installed clock must outlive its use
  static void Install(TamperResistantClock* clock);

  // CLOCK_BOOTTIME on Linux and Android, which counts on while the device sleeps; the steady
  // clock elsewhere
  static std::chrono::nanoseconds DeviceMonotonic();

  std::chrono::system_clock::time_point Now() const;
  // Now, as the device's time zone shows it
  TimeUtils::DateTime GetCurrentDateTime() const;

 private:
  std::chrono::system_clock::time_point start_;
  MonotonicSource monotonic_;
  std::chrono::nanoseconds monotonicAtStart_;
};

}  // namespace Orvane::Core::Runtime::Utils
