// Tests of the tamper-resistant clock: it follows its monotonic source from the wall reading it
// started with, and the installed clock serves as the current one.
#include "core/utils/tamper_resistant_clock.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/utils/time_utils.h"

namespace tamper_resistant_clock_test {

using namespace std::chrono;
using Orvane::Core::Runtime::Utils::TamperResistantClock;
using Orvane::Core::Runtime::Utils::TimeUtils;

const system_clock::time_point kStart = sys_days{year{2024} / 3 / 1} + hours{12};

TEST(TamperResistantClockTest, AdvancesOnlyWithItsMonotonicSource) {
  // The source's origin is its own: only the time since the clock started counts
  nanoseconds monotonic = hours{50};
  TamperResistantClock clock(kStart, [&] { return monotonic; });
  const int64_t startSeconds = TimeUtils::ConvertToTimeInSecondLong(clock.GetCurrentDateTime());
  EXPECT_EQ(clock.Now(), kStart);

  monotonic += milliseconds{90'500};

  EXPECT_EQ(clock.Now(), kStart + milliseconds{90'500});
  EXPECT_EQ(TimeUtils::ConvertToTimeInSecondLong(clock.GetCurrentDateTime()) - startSeconds, 90);
  EXPECT_EQ(clock.GetCurrentDateTime(), TimeUtils::ToLocalDateTime(kStart + milliseconds{90'500}));
}

TEST(TamperResistantClockTest, TheInstalledClockIsCurrentUntilRemoved) {
  TamperResistantClock fake(kStart, [] { return nanoseconds{0}; });
  TamperResistantClock& device = TamperResistantClock::Current();
  ASSERT_NE(&device, &fake);

  TamperResistantClock::Install(&fake);
  EXPECT_EQ(&TamperResistantClock::Current(), &fake);
  TamperResistantClock::Install(nullptr);

  EXPECT_EQ(&TamperResistantClock::Current(), &device);
}

}  // namespace tamper_resistant_clock_test
