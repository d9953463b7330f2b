/*
 * Checks number and time helpers against tables of worked values: durations, shortened big
 * numbers, letter units, exact powers and second stamps. The number cases share no state. The time
 * cases use a fixture that fixes the process's TZ and restores it, because stamps depend on the
 * zone. At builds their input from calendar fields and Text turns results back into comparable
 * strings, so many checks run from date to stamp and back. The case that calls Setup shifts the
 * clock behind TimeUtils and has to shift it back before it ends.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/utils/math_utils.h"
#include "core/utils/number_converter.h"
#include "core/utils/time_utils.h"

namespace formatting_test {

using boost::multiprecision::cpp_int;
using Orvane::Core::Runtime::Utils::MathUtils;
using Orvane::Core::Runtime::Utils::NumberConverter;
using Orvane::Core::Runtime::Utils::NumberLengthType;
using Orvane::Core::Runtime::Utils::TimeUtils;
using DateTime = TimeUtils::DateTime;
namespace chrono = std::chrono;

// Gives a wall-clock reading without a zone; the zone comes in only when TimeUtils converts it.
// At(2015, 1, 2, 0, 0, 5) reads 2015-01-02 00:00:05 wherever the test runs.
DateTime At(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0) {
  return chrono::local_days{chrono::year{year} / month / day} + chrono::hours{hour} +
         chrono::minutes{minute} + chrono::seconds{second};
}

std::string Text(DateTime time) {
  // floor goes to the day at or before the time, also for times before 1970, so the remainder
  // below is never negative.
  const auto day = chrono::floor<chrono::days>(time);
  const chrono::year_month_day date{day};
  // Cutting to whole seconds keeps fractions out of the text, whatever precision DateTime has.
  const chrono::hh_mm_ss clock{chrono::floor<chrono::seconds>(time - day)};
  // The calendar types are classes, so they are converted to plain numbers that accept the
  // zero-padding format.
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

// Zero and negative durations give "0s". Otherwise the two largest non-zero units are shown and
// the rest is cut off: 90061 is 1 day, 1 hour, 1 minute and 1 second and gives "1d:1h", while
// 86405 has no hours or minutes and gives "1d:5s". Days and hours are followed by a colon and
// minutes by a space, even with nothing after them, as in "1h:" and "1m ". Days don't roll over
// into a larger unit.
TEST(FormatTime, ShowsAtMostTwoUnitsAndKeepsATrailingSeparator) {
  struct Case {
    int64_t seconds;
    const char* text;
  };
  const Case cases[] = {
      {-5, "0s"},        {0, "0s"},        {45, "45s"},      {60, "1m "},
      {65, "1m 5s"},     {3600, "1h:"},    {3605, "1h:5s"},  {3660, "1h:1m"},
      {86400, "1d:"},    {86460, "1d:1m"}, {90061, "1d:1h"}, {86405, "1d:5s"},
      {359999, "4d:3h"}, {7199, "1h:59m"}, {599, "9m 59s"},  {8640000, "100d:"},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeUtils::FormatTime(c.seconds), c.text) << c.seconds;
}

// The table's grouped results reach 3, 6, 9 and 12 digits for Short, Medium, Long and VeryLong; a
// longer number is shortened. A minus sign takes up a place too: -12 fits Short, but -100 needs
// four characters and becomes "-0.1 K".
TEST(ToStringN0, GroupsDigitsThatFitTheFieldAndShortensTheRest) {
  struct Case {
    cpp_int n;
    NumberLengthType type;
    const char* text;
  };
  // Decimals are truncated, not rounded, and trailing zeros dropped: 1239 gives "1.23 K" and 1500
  // gives "1.5 K". From 10^15 on, letters replace K, M, B and T, one step per three powers of ten.
  // 10^93 is (93 - 15) / 3 = 26 steps on, which gives "AAA". The cast value 9 doesn't get
  // nine-digit grouping, so 1234567 is still shortened.
  const Case cases[] = {
      {999, NumberLengthType::Short, "999"},
      {1000, NumberLengthType::Short, "1 K"},
      {1234, NumberLengthType::Short, "1.23 K"},
      {12345, NumberLengthType::Short, "12.34 K"},
      {123456, NumberLengthType::Short, "123.45 K"},
      {1234567, NumberLengthType::Short, "1.23 M"},
      {123456, NumberLengthType::Medium, "123,456"},
      {1234567, NumberLengthType::Medium, "1.23 M"},
      {1234567890, NumberLengthType::Long, "1.23 B"},
      {MathUtils::PowBigInt(10, 13), NumberLengthType::VeryLong, "10 T"},
      {MathUtils::PowBigInt(10, 15), NumberLengthType::Short, "1 AA"},
      {MathUtils::PowBigInt(10, 15), NumberLengthType::VeryLong, "1 AA"},
      {MathUtils::PowBigInt(10, 18), NumberLengthType::Short, "1 BB"},
      {MathUtils::PowBigInt(10, 93), NumberLengthType::Short, "1 AAA"},
      {0, NumberLengthType::Short, "0"},
      {1234, NumberLengthType::Medium, "1,234"},
      {12345, NumberLengthType::Medium, "12,345"},
      {123456789, NumberLengthType::Long, "123,456,789"},
      {123456789012, NumberLengthType::VeryLong, "123,456,789,012"},
      {1050, NumberLengthType::Short, "1.05 K"},
      {1500, NumberLengthType::Short, "1.5 K"},
      {1239, NumberLengthType::Short, "1.23 K"},
      {999999, NumberLengthType::Short, "999.99 K"},
      {1000000, NumberLengthType::Short, "1 M"},
      {1234567, static_cast<NumberLengthType>(9), "1.23 M"},
      {-12, NumberLengthType::Short, "-12"},
      {-123, NumberLengthType::Medium, "-123"},
      {-12345, NumberLengthType::Medium, "-12,345"},
      {-123456, NumberLengthType::Long, "-123,456"},
      {-1234, NumberLengthType::Short, "-1.23 K"},
      {-100, NumberLengthType::Short, "-0.1 K"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberConverter::ToStringN0(c.n, c.type), c.text)
        << c.n << " as length class " << static_cast<int>(c.type);
  }
}

// Tries each length from 4 to 80 digits, which crosses from the K, M, B and T units into the
// letter ones. The largest number of a length guards against rounding: 999999 must show 999.99,
// since rounding up would give 1000 and break the upper limit.
TEST(ToStringN0, TheCompactFormHasOneTo999Point99BeforeItsUnit) {
  for (int digits = 4; digits <= 80; ++digits) {
    const cpp_int smallest = MathUtils::PowBigInt(10, digits - 1);
    // For four digits these are 1000, 9999 and 5017. The cpp_int(...) wrappers are needed because
    // arithmetic on cpp_int yields expression types, and the list needs a single element type.
    for (const cpp_int& n : {smallest, cpp_int(smallest * 10 - 1), cpp_int(smallest * 5 + 17)}) {
      const std::string text = NumberConverter::ToStringN0(n, NumberLengthType::Short);
      const size_t space = text.find(' ');
      // Four digits never fit Short, so a unit must follow a space. The test stops without one, as
      // the steps below cut the text at that position.
      ASSERT_NE(space, std::string::npos) << text;
      const double shown = std::stod(text.substr(0, space));
      EXPECT_GE(shown, 1.0) << n << " -> " << text;
      EXPECT_LE(shown, 999.99) << n << " -> " << text;
      const size_t point = text.find('.');
      if (point != std::string::npos) {
        // Counts the characters between point and space: in "1.23 K" they stand at 1 and 4, so 4 -
        // 1 - 1 = 2 decimals.
        EXPECT_LE(space - point - 1, 2u) << text;
      }
    }
  }
}

// The letter is n % 26 and it is repeated n / 26 + 2 times. For 27 that is letter 1, B, three
// times; for 52 it is A four times. Negative numbers give an empty string.
TEST(ConvertToString, RepeatsTheLetterOnceMoreForEveryRoundOfTheAlphabet) {
  struct Case {
    int32_t n;
    const char* text;
  };
  const Case cases[] = {{0, "AA"},   {1, "BB"},    {25, "ZZ"}, {26, "AAA"},
                        {27, "BBB"}, {52, "AAAA"}, {-1, ""},   {-100, ""}};
  for (const Case& c : cases) EXPECT_EQ(NumberConverter::ConvertToString(c.n), c.text) << c.n;
}

// 10^20 and 2^100 don't fit a 64-bit integer, so their expected values are built from strings. An
// exponent of zero or less gives 1, for base 0 and exponent 0 as well.
TEST(PowBigInt, RaisesExactlyBeyondSixtyFourBits) {
  struct Case {
    int32_t f;
    int32_t p;
    cpp_int expected;
  };
  const Case cases[] = {
      {10, 20, cpp_int("100000000000000000000")},
      {2, 100, cpp_int("1267650600228229401496703205376")},
      {-2, 3, -8},
      {5, 0, 1},
      {7, -3, 1},
      {0, 0, 1},
      {0, 4, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MathUtils::PowBigInt(c.f, c.p), c.expected) << c.f << "^" << c.p;
}

// Runs each test in a known time zone and gives the machine's zone back afterwards
class TimeUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copies the text, because the setenv call that follows may invalidate the pointer from
    // getenv.
    if (const char* zone = std::getenv("TZ")) saved_ = zone;
    // A POSIX zone string with offset zero and no daylight saving, so each day has 86400 seconds
    // unless a case picks another zone.
    UseZone("UTC0");
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      // An unset TZ selects the system's default zone, which an empty value doesn't, so the
      // variable has to be removed again.
      unsetenv("TZ");
    }
    tzset();
  }
  // The last argument of setenv allows overwriting, and tzset makes the C library read the new
  // value. The change affects the whole process, so call this only where TearDown will undo it.
  static void UseZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

 private:
  // Empty means TZ was not set at all, as distinct from set to an empty string.
  std::optional<std::string> saved_;
};

// Central European time: clocks go forward at 02:00 on the last Sunday of March
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST_F(TimeUtilsTest, StampsCountSecondsFromTheFirstOfJanuary2015) {
  struct Case {
    DateTime time;
    int64_t seconds;
  };
  // The 2100 row is past the signed 32-bit maximum of 2147483647, so it fails if a conversion goes
  // through int32_t.
  const Case cases[] = {
      {At(2015, 1, 1), 0},
      {At(2015, 1, 1, 0, 0, 59), 59},
      {At(2015, 1, 2, 0, 0, 5), 86405},
      {At(2016, 1, 1), 365 * 86400},
      {At(2024, 3, 4, 15, 30), 289495800},
      {At(2100, 1, 1), 2682374400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.time));
    EXPECT_EQ(TimeUtils::ConvertToTimeInSecondLong(c.time), c.seconds);
    EXPECT_EQ(TimeUtils::ConvertToTimeInSecond(c.time), static_cast<uint64_t>(c.seconds));
    EXPECT_EQ(Text(TimeUtils::ConvertToDateTimeLong(c.seconds)), Text(c.time));
  }
  EXPECT_EQ(Text(TimeUtils::ConvertToDateTime(86405)), "2015-01-02 00:00:05");
  // The 999 milliseconds are dropped; rounding would give 1.
  EXPECT_EQ(TimeUtils::ConvertToTimeInSecondLong(At(2015, 1, 1) + chrono::milliseconds{999}), 0)
      << "whole seconds, truncated";
}

TEST_F(TimeUtilsTest, StampsCountElapsedSecondsAcrossADaylightSavingChange) {
  UseZone(kCentralEurope);
  // The zero point is local midnight, so it stays 0 in a zone that isn't UTC.
  EXPECT_EQ(TimeUtils::ConvertToTimeInSecondLong(At(2015, 1, 1)), 0);
  // The clock jumps from 02:00 to 03:00, so four hours on the wall are 10800 elapsed seconds.
  // Plain subtraction of the local times would give 14400.
  EXPECT_EQ(TimeUtils::ConvertToTimeInSecondLong(At(2024, 3, 31, 4)) -
                TimeUtils::ConvertToTimeInSecondLong(At(2024, 3, 31)),
            3 * 3600)
      << "midnight to 04:00 on the day the clocks go forward is three hours";
  // One time right after the change, one in summer and one in winter: the offset used on the way
  // to a stamp must also be used on the way back.
  for (DateTime time : {At(2024, 3, 31, 4), At(2024, 7, 1, 12, 30), At(2024, 12, 24, 23, 59)}) {
    EXPECT_EQ(Text(TimeUtils::ConvertToDateTimeLong(TimeUtils::ConvertToTimeInSecondLong(time))),
              Text(time));
  }
  EXPECT_EQ(TimeUtils::GetMidnightTimeOfDate(At(2024, 7, 1, 12, 30)),
            TimeUtils::ConvertToTimeInSecond(At(2024, 7, 1)));
}

TEST_F(TimeUtilsTest, SetupMovesNowToTheServersClock) {
  constexpr int32_t kServer = 1'000'000;  // 2015-01-12 13:46:40
  // Read before Setup, as the only record of where the clock has to return to.
  const int32_t device = TimeUtils::GetCurrentTimeInSecond();
  TimeUtils::Setup(kServer);

  const int32_t now = TimeUtils::GetCurrentTimeInSecond();
  const int64_t nowMilliseconds = TimeUtils::GetCurrentTimeInMilisecond();
  const DateTime nowDate = TimeUtils::GetCurrentDateTime();
  const uint64_t midnight = TimeUtils::GetTodayMidnightTimeInSecond();
  // Restores the clock, including the time spent here. If 2 seconds have passed, 1000002 - 1000000
  // + device gives device + 2. The readings above must come before this line, while the clock is
  // still shifted.
  TimeUtils::Setup(TimeUtils::GetCurrentTimeInSecond() - kServer + device);

  EXPECT_GE(now, kServer);
  EXPECT_LE(now, kServer + 2) << "only the seconds the test took may pass";
  EXPECT_GE(nowMilliseconds, int64_t{kServer} * 1000);
  // One second more than the limit above, because milliseconds also count the part of a second
  // already begun.
  EXPECT_LE(nowMilliseconds, int64_t{kServer + 3} * 1000);
  EXPECT_GE(TimeUtils::ConvertToTimeInSecondLong(nowDate), kServer);
  EXPECT_LE(TimeUtils::ConvertToTimeInSecondLong(nowDate), kServer + 2);
  // 1000000 is 11 * 86400 = 950400 plus 49600 seconds, so midnight of that day is 950400.
  EXPECT_EQ(midnight, 11u * 86400);
  EXPECT_NEAR(TimeUtils::GetCurrentTimeInSecond(), device, 3) << "the device clock is back";
}

TEST_F(TimeUtilsTest, MidnightOfADateDropsItsTimeOfDay) {
  EXPECT_EQ(TimeUtils::GetMidnightTimeOfDate(At(2015, 1, 2, 23, 59, 59)), 86400u);
  EXPECT_EQ(TimeUtils::GetMidnightTimeOfDate(At(2015, 1, 2)), 86400u);
}

TEST_F(TimeUtilsTest, WeekDayArithmeticKeepsTheTimeOfDay) {
  using chrono::Monday, chrono::Tuesday, chrono::Wednesday, chrono::Sunday, chrono::Saturday;
  // 2024-03-04 is a Monday, 2024-03-10 a Sunday
  const DateTime monday = At(2024, 3, 4, 15, 0);
  const DateTime sunday = At(2024, 3, 10, 8, 30);
  struct Case {
    const char* what;
    DateTime result;
    const char* expected;
  };
  // NextDayOfWeek is strictly later: Monday from a Monday is seven days on. GetThisWeekDay counts
  // weeks from Monday to Sunday, so Sunday 10 March belongs with Monday 4 March. The next and
  // previous variants move that result by seven days; Wednesday 6 March goes back to 28 February
  // across the leap day. StartOfWeek alone resets the time to midnight, and returns the same date
  // when it is already the first day.
  const Case cases[] = {
      {"next Monday from a Monday", TimeUtils::NextDayOfWeek(monday, Monday),
       "2024-03-11 15:00:00"},
      {"next Tuesday from a Monday", TimeUtils::NextDayOfWeek(monday, Tuesday),
       "2024-03-05 15:00:00"},
      {"next Sunday from a Monday", TimeUtils::NextDayOfWeek(monday, Sunday),
       "2024-03-10 15:00:00"},
      {"next Saturday from a Sunday", TimeUtils::NextDayOfWeek(sunday, Saturday),
       "2024-03-16 08:30:00"},
      {"this week's Monday from a Sunday", TimeUtils::GetThisWeekDay(sunday, Monday),
       "2024-03-04 08:30:00"},
      {"this week's Sunday from a Sunday", TimeUtils::GetThisWeekDay(sunday, Sunday),
       "2024-03-10 08:30:00"},
      {"this week's Sunday from a Monday", TimeUtils::GetThisWeekDay(monday, Sunday),
       "2024-03-10 15:00:00"},
      {"this week's Wednesday from a Monday", TimeUtils::GetThisWeekDay(monday, Wednesday),
       "2024-03-06 15:00:00"},
      {"next week's Wednesday", TimeUtils::GetNextWeekDay(monday, Wednesday),
       "2024-03-13 15:00:00"},
      {"last week's Wednesday", TimeUtils::GetPreviousWeekDay(monday, Wednesday),
       "2024-02-28 15:00:00"},
      {"week from Monday holding a Monday", TimeUtils::StartOfWeek(monday, Monday),
       "2024-03-04 00:00:00"},
      {"week from Monday holding a Sunday", TimeUtils::StartOfWeek(sunday, Monday),
       "2024-03-04 00:00:00"},
      {"week from Sunday holding a Monday", TimeUtils::StartOfWeek(monday, Sunday),
       "2024-03-03 00:00:00"},
      {"week from Sunday holding a Sunday", TimeUtils::StartOfWeek(sunday, Sunday),
       "2024-03-10 00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.result), c.expected) << c.what;
}

TEST_F(TimeUtilsTest, DayNamesRunFromSundayAtZero) {
  const char* names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                         "Thursday", "Friday", "Saturday"};
  for (int day = 0; day < 7; ++day) EXPECT_EQ(TimeUtils::GetDayOfWeekName(day), names[day]);
  // Numbers just outside 0 to 6 give an empty name.
  EXPECT_EQ(TimeUtils::GetDayOfWeekName(7), "");
  EXPECT_EQ(TimeUtils::GetDayOfWeekName(-1), "");
}

TEST_F(TimeUtilsTest, TheDateTimeFormatJoinsDateAndTime) {
  EXPECT_EQ(TimeUtils::GetDateTimeFormat(), "dd/MMM/yyyy HH:mm:ss");
}

}  // namespace formatting_test
