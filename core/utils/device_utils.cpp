/*
 * Reads the screen from the current platform bridge and calls it a tablet only when both its shape
 * and its size pass.
 */
#include "core/utils/device_utils.h"

#include <algorithm>
#include <cmath>

#include "core/utils/platform_bridge.h"

namespace Orvane::Core::Runtime::Utils {

DeviceType DeviceUtils::GetDeviceType() {
  const ScreenInfo screen = PlatformBridge::Current().GetScreen();
  // Also keeps zero out of both divisions below.
  if (screen.width <= 0 || screen.height <= 0 || screen.dpi <= 0.0f) return DeviceType::Phone;
  // Sorting the sides makes portrait and landscape give the same answer.
  const float longSide = static_cast<float>(std::max(screen.width, screen.height));
  const float shortSide = static_cast<float>(std::min(screen.width, screen.height));
  const bool squarish = longSide / shortSide < 1.6f;
  // 1600 by 1200 pixels at 200 dpi has ratio 1.33 and diagonal 2000 / 200 = 10 inches: a tablet.
  const bool large = DeviceDiagonalSizeInInches(screen.width, screen.height, screen.dpi) > 6.5f;
  return squarish && large ? DeviceType::Tablet : DeviceType::Phone;
}

float DeviceUtils::DeviceDiagonalSizeInInches(int width, int height, float dpi) {
  // Equal to the diagonal of the sides in inches; dividing once keeps whole-pixel diagonals exact
  return std::hypot(static_cast<float>(width), static_cast<float>(height)) / dpi;
}

}  // namespace Orvane::Core::Runtime::Utils
