// The anchored clock and the device's monotonic source.
#include "core/utils/tamper_resistant_clock.h"

#include <time.h>

#include <utility>

namespace Orvane::Core::Runtime::Utils {
namespace {

using namespace std::chrono;

TamperResistantClock*& InstalledClock() {
  static TamperResistantClock* installed = nullptr;
  return installed;
}

}  // namespace

TamperResistantClock::TamperResistantClock()
    : TamperResistantClock(system_clock::now(), &TamperResistantClock::DeviceMonotonic) {}

// The members are initialised in the order the class declares them, and that order matters:
// monotonicAtStart_ calls monotonic_, which must already hold its function. An empty function
// would throw here.
TamperResistantClock::TamperResistantClock(system_clock::time_point start,
                                           MonotonicSource monotonic)
    : start_(start), monotonic_(std::move(monotonic)), monotonicAtStart_(monotonic_()) {}

TamperResistantClock& TamperResistantClock::Current() {
  // Built on the first call even when another clock is installed, so the device clock's anchor is
  // the wall time of that first call, not of the first use after Install(nullptr).
  static TamperResistantClock device;
  TamperResistantClock* installed = InstalledClock();
  return installed ? *installed : device;
}

void TamperResistantClock::Install(TamperResistantClock* clock) {
  InstalledClock() = clock;
}

nanoseconds TamperResistantClock::DeviceMonotonic() {
#if defined(__linux__)
  timespec now{};
  // Cannot fail for this clock id on any kernel since 2.6.39
  clock_gettime(CLOCK_BOOTTIME, &now);
  return seconds{now.tv_sec} + nanoseconds{now.tv_nsec};
#else
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch());
#endif
}

system_clock::time_point TamperResistantClock::Now() const {
  // Only the monotonic difference moves the result: with a start of 10:00:00, a reading of 500 s
  // then and 560 s now, it is 10:01:00.
  return start_ + duration_cast<system_clock::duration>(monotonic_() - monotonicAtStart_);
}

TimeUtils::DateTime TamperResistantClock::GetCurrentDateTime() const {
  return TimeUtils::ToLocalDateTime(Now());
}

}  // namespace Orvane::Core::Runtime::Utils
