/*
 * Forwards vibration requests to the current platform bridge, which is looked up on each call, so
 * a newly installed bridge takes effect with the next request.
 */
#include "core/utils/vibration_utils.h"

#include "core/utils/platform_bridge.h"

namespace Orvane::Core::Runtime::Utils {

void VibrationUtils::Vibrate(int64_t milliseconds) {
  PlatformBridge::Current().Vibrate(milliseconds);
}

void VibrationUtils::Vibrate(std::span<const int64_t> pattern, int32_t repeat) {
  PlatformBridge::Current().Vibrate(pattern, repeat);
}

void VibrationUtils::Vibrate() {
  // Uses the duration overload, so the bridge sees an ordinary 50 ms request.
  Vibrate(kDefaultDurationMilliseconds);
}

void VibrationUtils::Cancel() {
  PlatformBridge::Current().CancelVibration();
}

bool VibrationUtils::HasVibrator() {
  return PlatformBridge::Current().HasVibrator();
}

}  // namespace Orvane::Core::Runtime::Utils
