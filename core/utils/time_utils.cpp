/*
 * Converts between local wall-clock times, system_clock instants and counts of seconds from the
 * start of 2015. ToInstant and ToLocal link the first two through the C library's time zone rules,
 * and the public conversions are built on them. Elapsed time is measured between instants, while
 * week-day arithmetic stays on local dates. Readings of the present add deltaSecondsWithServer,
 * which is 0 until Setup stores a difference, so Setup has to run before any reading that should
 * follow the server.
 */
#include "core/utils/time_utils.h"

#include <fmt/format.h>

#include <array>
#include <ctime>
#include <iterator>

namespace Orvane::Core::Runtime::Utils {
namespace {

using namespace std::chrono;

// The wall clock maps to moments through the C library, which knows the device's time zone
system_clock::time_point ToInstant(TimeUtils::DateTime time) {
  // floor, unlike a truncating cast, also finds the right day for times before 1970, and keeps the
  // time of day from going negative.
  const local_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss<milliseconds> clock{time - day};
  std::tm fields{};
  // std::tm counts years from 1900 and months from 0, so March 2015 is stored as 115 and 2.
  fields.tm_year = static_cast<int>(date.year()) - 1900;
  fields.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  fields.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  fields.tm_hour = static_cast<int>(clock.hours().count());
  fields.tm_min = static_cast<int>(clock.minutes().count());
  fields.tm_sec = static_cast<int>(clock.seconds().count());
  // A negative value makes mktime work out whether daylight saving time applies; 0 would declare
  // standard time and shift summer times by the saving.
  fields.tm_isdst = -1;
  // std::tm holds whole seconds only, so the milliseconds are added back afterwards.
  return system_clock::from_time_t(std::mktime(&fields)) + clock.subseconds();
}

TimeUtils::DateTime ToLocal(system_clock::time_point instant) {
  // Rounding down keeps the remainder between 0 and just under a second, also before 1970, so it
  // can simply be added at the end.
  const auto whole = floor<seconds>(instant);
  const std::time_t stamp = system_clock::to_time_t(whole);
  std::tm fields{};
  localtime_r(&stamp, &fields);
  const local_days day{year{fields.tm_year + 1900} / (fields.tm_mon + 1) / fields.tm_mday};
  return day + hours{fields.tm_hour} + minutes{fields.tm_min} + seconds{fields.tm_sec} +
         duration_cast<milliseconds>(instant - whole);
}

// Monday 1 ... Sunday 7
int DayInWeek(weekday day) {
  return static_cast<int>(day.iso_encoding());
}

}  // namespace

void TimeUtils::Setup(int32_t currentTimeServer) {
  // The reading already contains the old correction; taking it off leaves the plain device time,
  // so a repeated Setup replaces the correction instead of adding to it. With device time 1010,
  // correction 30 and server time 1050, the reading is 1040, deviceNow 1010 and the new correction
  // 40.
  const int32_t deviceNow = GetCurrentTimeInSecond() - deltaSecondsWithServer;
  deltaSecondsWithServer = currentTimeServer - deviceNow;
}

uint64_t TimeUtils::ConvertToTimeInSecond(DateTime time) {
  return static_cast<uint64_t>(ConvertToTimeInSecondLong(time));
}

int64_t TimeUtils::ConvertToTimeInSecondLong(DateTime time) {
  // Both ends become instants first, so a change of offset between them counts. Where summer time
  // is one hour ahead, midnight on 1 July 2015 gives 181 * 86400 - 3600 = 15634800.
  return duration_cast<seconds>(ToInstant(time) - ToInstant(Jan1st2015)).count();
}

TimeUtils::DateTime TimeUtils::ConvertToDateTime(int32_t seconds) {
  return ConvertToDateTimeLong(seconds);
}

TimeUtils::DateTime TimeUtils::ConvertToDateTimeLong(int64_t seconds) {
  // The seconds are added to the instant, not to the local time, which makes this the inverse of
  // ConvertToTimeInSecondLong across daylight saving changes.
  return ToLocal(ToInstant(Jan1st2015) + std::chrono::seconds{seconds});
}

int32_t TimeUtils::GetCurrentTimeInSecond() {
  return static_cast<int32_t>(
             duration_cast<seconds>(system_clock::now() - ToInstant(Jan1st2015)).count()) +
         deltaSecondsWithServer;
}

int64_t TimeUtils::GetCurrentTimeInMilisecond() {
  // Widened before multiplying: in 32 bits the product would overflow once the correction passed
  // 2147483 s, about 25 days.
  return duration_cast<milliseconds>(system_clock::now() - ToInstant(Jan1st2015)).count() +
         int64_t{deltaSecondsWithServer} * 1000;
}

TimeUtils::DateTime TimeUtils::GetCurrentDateTime() {
  return ToLocal(system_clock::now() + seconds{deltaSecondsWithServer});
}

TimeUtils::DateTime TimeUtils::ToLocalDateTime(system_clock::time_point instant) {
  return ToLocal(instant);
}

uint64_t TimeUtils::GetTodayMidnightTimeInSecond() {
  // The day is the one the server-corrected clock shows, which near midnight can differ from the
  // device's own date.
  return GetMidnightTimeOfDate(GetCurrentDateTime());
}

uint64_t TimeUtils::GetMidnightTimeOfDate(DateTime date) {
  return ConvertToTimeInSecond(floor<days>(date));
}

std::string TimeUtils::GetDateTimeFormat() {
  // Gives the pattern "dd/MMM/yyyy HH:mm:ss" itself, not a formatted time.
  return fmt::format("{} {}", dateFormat, timeFormat);
}

TimeUtils::DateTime TimeUtils::NextDayOfWeek(DateTime from, weekday dayOfWeek) {
  const int current = static_cast<int>(weekday{floor<days>(from)}.c_encoding());
  const int wanted = static_cast<int>(dayOfWeek.c_encoding());
  // Days count from Sunday as 0. From Wednesday (3), Friday (5) is 2 days on and Monday (1) is 1 +
  // 7 - 3 = 5; the same day gives 7, never 0.
  return from + days{current < wanted ? wanted - current : wanted + 7 - current};
}

std::string_view TimeUtils::GetDayOfWeekName(int32_t day) {
  static constexpr std::array<std::string_view, 7> kNames{
      "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  if (day < 0 || day >= static_cast<int32_t>(kNames.size())) return {};
  return kNames[day];
}

std::string TimeUtils::FormatTime(int64_t seconds) {
  if (seconds <= 0) return "0s";
  // Short enough for the string's own storage: a countdown refreshed every frame does not allocate
  std::string text;
  // The inserter appends at the string's current end, so it stays usable after the direct
  // additions to text below.
  auto out = std::back_inserter(text);
  const int64_t wholeDays = seconds / secondsPerDay;
  const int64_t wholeHours = seconds / secondsPerHour % 24;
  const int64_t wholeMinutes = seconds / secondsPerMinute % 60;
  const int64_t restSeconds = seconds % secondsPerMinute;
  bool written = false;
  if (wholeDays > 0) {
    fmt::format_to(out, "{}d:", wholeDays);
    written = true;
  }
  if (wholeHours > 0) {
    fmt::format_to(out, "{}h", wholeHours);
    // A day was already written, so the hours are the second unit and end the text: 90061 s gives
    // "1d:1h", dropping the minute and second.
    if (written) return text;
    text += ':';
    written = true;
  }
  if (wholeMinutes > 0) {
    fmt::format_to(out, "{}m", wholeMinutes);
    if (written) return text;
    text += ' ';
  }
  if (restSeconds > 0) fmt::format_to(out, "{}s", restSeconds);
  return text;
}

TimeUtils::DateTime TimeUtils::GetThisWeekDay(DateTime date, weekday dayOfWeek) {
  // Counting Monday as 1 and Sunday as 7 keeps the result in the same week: from a Sunday, Monday
  // is 1 - 7 = -6 days away.
  return date + days{DayInWeek(dayOfWeek) - DayInWeek(weekday{floor<days>(date)})};
}

TimeUtils::DateTime TimeUtils::GetNextWeekDay(DateTime date, weekday dayOfWeek) {
  // Counts by calendar week, so the result lies 1 to 13 days ahead: from a Monday, next week's
  // Sunday is 13 days on. NextDayOfWeek instead finds the nearest later one.
  return GetThisWeekDay(date, dayOfWeek) + weeks{1};
}

TimeUtils::DateTime TimeUtils::GetPreviousWeekDay(DateTime date, weekday dayOfWeek) {
  return GetThisWeekDay(date, dayOfWeek) - weeks{1};
}

TimeUtils::DateTime TimeUtils::StartOfWeek(DateTime date, weekday startOfWeek) {
  const local_days day = floor<days>(date);
  // Subtracting weekdays wraps round to 0 to 6 days, so the result is never after date: a Sunday
  // with weeks starting on Monday goes back 6 days.
  return day - (weekday{day} - startOfWeek);
}

}  // namespace Orvane::Core::Runtime::Utils
