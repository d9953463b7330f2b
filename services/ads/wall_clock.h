// The device's wall clock as the ad pacing reads it. The interval between interstitials is
// measured on it, so setting the device clock moves it; tests install a clock they control.
#pragma once

#include <chrono>

namespace Orvane::Ads {

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  virtual ~WallClock() = default;
  virtual TimePoint Now() const = 0;

  static WallClock& Current();
  // Null restores the system clock; the installed clock must outlive its use
  static void Install(WallClock* clock);
};

}  // namespace Orvane::Ads
