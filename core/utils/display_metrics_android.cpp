/*
 * Forwards single fields of the bridge's display metrics and derives a tablet test from them.
 */
#include "core/utils/display_metrics_android.h"

#include <cmath>

#include "core/utils/platform_bridge.h"

namespace Orvane::Core::Runtime::Utils {
namespace {

// Asks the bridge on every call and keeps no copy here.
AndroidDisplayMetrics Metrics() {
  return PlatformBridge::Current().GetDisplayMetrics();
}

}  // namespace

float DisplayMetricsAndroid::Density() {
  return Metrics().density;
}
int32_t DisplayMetricsAndroid::DensityDPI() {
  return Metrics().densityDpi;
}
int32_t DisplayMetricsAndroid::HeightPixels() {
  return Metrics().heightPixels;
}
int32_t DisplayMetricsAndroid::WidthPixels() {
  return Metrics().widthPixels;
}
float DisplayMetricsAndroid::ScaledDensity() {
  return Metrics().scaledDensity;
}
float DisplayMetricsAndroid::XDPI() {
  return Metrics().xdpi;
}
float DisplayMetricsAndroid::YDPI() {
  return Metrics().ydpi;
}

bool DisplayMetricsAndroid::IsTablet() {
  // One copy, so that the density and both pixel counts come from the same reading.
  const AndroidDisplayMetrics metrics = Metrics();
  if (metrics.densityDpi <= 0) return false;
  // In float: squaring the pixel counts as int32 would overflow on very large screens
  const float diagonalPixels =
      std::hypot(static_cast<float>(metrics.widthPixels), static_cast<float>(metrics.heightPixels));
  // 1600 by 1200 at 240 gives 2000 / 240 = 8.3, a tablet. Unlike DeviceUtils::GetDeviceType, the
  // shape plays no part.
  return diagonalPixels / static_cast<float>(metrics.densityDpi) > 6.6f;
}

}  // namespace Orvane::Core::Runtime::Utils
