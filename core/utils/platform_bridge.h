// The device services behind the utilities: screen, Android display metrics and the vibrator.
// The current bridge is the desktop one unless another is installed (a phone port, a test).
#pragma once

#include <cstdint>
#include <span>

namespace Orvane::Core::Runtime::Utils {

// The screen as the engine reports it; zeros where it is unknown
struct ScreenInfo {
  int width = 0;
  int height = 0;
  float dpi = 0.0f;
};

// The fields of Android's android.util.DisplayMetrics; zeros off Android
struct AndroidDisplayMetrics {
  float density = 0.0f;
  int32_t densityDpi = 0;
  int32_t heightPixels = 0;
  int32_t widthPixels = 0;
  float scaledDensity = 0.0f;
  float xdpi = 0.0f;
  float ydpi = 0.0f;
};

// Main thread only. Failures of the underlying platform calls reach the caller.
class PlatformBridge {
 public:
  virtual ~PlatformBridge() = default;

  static PlatformBridge& Current();
  // Null restores the desktop bridge; the installed bridge must outlive its use
  static void Install(PlatformBridge* bridge);

  virtual ScreenInfo GetScreen() = 0;
  // Read from the platform once, on first request
  virtual AndroidDisplayMetrics GetDisplayMetrics() = 0;

  // The Android vibrator's vibrate(long), vibrate(long[], int) and cancel()
  virtual bool HasVibrator() = 0;
  virtual void Vibrate(int64_t milliseconds) = 0;
  virtual void Vibrate(std::span<const int64_t> pattern, int32_t repeat) = 0;
  virtual void CancelVibration() = 0;
};

}  // namespace Orvane::Core::Runtime::Utils
