// The device's vibrator, reached through the platform bridge; off Android nothing vibrates.
#pragma once

#include <cstdint>
#include <span>

namespace Orvane::Core::Runtime::Utils {

class VibrationUtils {
 public:
  VibrationUtils() = delete;

  // Android's vibrator has no argument-less vibrate; this is a short tick
  static constexpr int64_t kDefaultDurationMilliseconds = 50;

  static void Vibrate(int64_t milliseconds);
  // Pattern and repeat index mean what they mean to the Android vibrator
  static void Vibrate(std::span<const int64_t> pattern, int32_t repeat);
  static void Vibrate();
  static void Cancel();
  static bool HasVibrator();
};

}  // namespace Orvane::Core::Runtime::Utils
