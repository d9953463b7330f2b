// Phone-or-tablet classification from the screen's shape and physical size.
#pragma once

#include <cstdint>

namespace Orvane::Core::Runtime::Utils {

enum class DeviceType : int32_t { Phone = 0, Tablet = 1 };

class DeviceUtils {
 public:
  DeviceUtils() = delete;

  // Tablet when the long side over the short side is below 1.6 and the diagonal is above
  // 6.5 inches; a screen of unknown size or density is a phone
  static DeviceType GetDeviceType();

 private:
  static float DeviceDiagonalSizeInInches(int width, int height, float dpi);
};

}  // namespace Orvane::Core::Runtime::Utils
