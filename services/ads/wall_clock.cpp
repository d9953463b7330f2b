/*
 * Holds one process-wide pointer to the clock in use; it starts at a built-in system clock and is
 * never null.
 */
#include "services/ads/wall_clock.h"

namespace Orvane::Ads {
namespace {

class SystemWallClock : public WallClock {
 public:
  TimePoint Now() const override { return std::chrono::system_clock::now(); }
};

SystemWallClock systemClock;
WallClock* current = &systemClock;

}  // namespace

WallClock& WallClock::Current() {
  return *current;
}

void WallClock::Install(WallClock* clock) {
  current = clock ? clock : &systemClock;
}

}  // namespace Orvane::Ads
