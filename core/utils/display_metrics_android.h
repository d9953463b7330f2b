// The Android display metrics, read once through the platform bridge; all 0 off Android.
#pragma once

#include <cstdint>

namespace Orvane::Core::Runtime::Utils {

class DisplayMetricsAndroid {
 public:
  DisplayMetricsAndroid() = delete;

  static float Density();
  static int32_t DensityDPI();
  static int32_t HeightPixels();
  static int32_t WidthPixels();
  static float ScaledDensity();
  static float XDPI();
  static float YDPI();

  // The pixel diagonal over the density is above 6.6 inches; false while the density is unknown
  static bool IsTablet();
};

}  // namespace Orvane::Core::Runtime::Utils
