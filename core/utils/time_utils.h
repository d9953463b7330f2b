// Time stamps in whole seconds since 2015-01-01 00:00:00 local time, optionally corrected toward a
// server clock; week-day arithmetic on local dates; short countdown texts.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace Orvane::Core::Runtime::Utils {

class TimeUtils {
 public:
  TimeUtils() = delete;

  // A date and time on the device's local wall clock
  using DateTime = std::chrono::local_time<std::chrono::milliseconds>;

  static constexpr std::string_view dateFormat = "dd/MMM/yyyy";
  static constexpr std::string_view timeFormat = "HH:mm:ss";
  static constexpr int32_t secondsPerDay = 86400;
  static constexpr int32_t secondsPerMinute = 60;
  static constexpr int32_t secondsPerHour = 3600;
  static constexpr int32_t secondPerWeek = 7 * secondsPerDay;

  // currentTimeServer: the server's seconds since the epoch; later readings of "now" follow it
  static void Setup(int32_t currentTimeServer);

  // Seconds elapsed from the epoch to the moment the local time shows, so a stamp does not jump
  // when daylight saving time begins or ends. Times before the epoch are not supported
  static uint64_t ConvertToTimeInSecond(DateTime time);
  static int64_t ConvertToTimeInSecondLong(DateTime time);
  static DateTime ConvertToDateTime(int32_t seconds);
  static DateTime ConvertToDateTimeLong(int64_t seconds);

  static int32_t GetCurrentTimeInSecond();
  static int64_t GetCurrentTimeInMilisecond();
  static DateTime GetCurrentDateTime();
  // The local date and time the device's time zone shows at an instant
  static DateTime ToLocalDateTime(std::chrono::system_clock::time_point instant);
  static uint64_t GetTodayMidnightTimeInSecond();
  static uint64_t GetMidnightTimeOfDate(DateTime date);
  static std::string GetDateTimeFormat();

  // Strictly later, by one to seven days; the time of day stays
  static DateTime NextDayOfWeek(DateTime from, std::chrono::weekday dayOfWeek);
  // 0 (Sunday) to 6 (Saturday); the empty text for any other value
  static std::string_view GetDayOfWeekName(int32_t day);

  // At most two units, e.g. "1d:1h", "1h:5s", "1m 5s"; "0s" for zero or less
  static std::string FormatTime(int64_t seconds);

  // The given day of the week that runs from Monday to Sunday and holds date; the time stays
  static DateTime GetThisWeekDay(DateTime date, std::chrono::weekday dayOfWeek);
  static DateTime GetNextWeekDay(DateTime date, std::chrono::weekday dayOfWeek);
  static DateTime GetPreviousWeekDay(DateTime date, std::chrono::weekday dayOfWeek);
  // Midnight of the last day on or before date that is the given first day of the week
  static DateTime StartOfWeek(DateTime date, std::chrono::weekday startOfWeek);

 private:
  static constexpr DateTime Jan1st2015{
      std::chrono::local_days{std::chrono::year{2015} / std::chrono::January / 1}};

  // Server time minus device time
  static inline int32_t deltaSecondsWithServer = 0;
};

}  // namespace Orvane::Core::Runtime::Utils
