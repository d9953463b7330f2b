// The device services on a desktop: the screen from SDL's video system, no Android display
// metrics and no vibrator.
#pragma once

#include <optional>

#include "core/utils/platform_bridge.h"

namespace Orvane::Core::Runtime::Utils {

class DesktopPlatformBridge final : public PlatformBridge {
 public:
  // The primary display's size and diagonal density, read once; what SDL cannot tell stays 0
  // (some drivers know no density; without a display nothing is known, noted in the log)
  ScreenInfo GetScreen() override;
  AndroidDisplayMetrics GetDisplayMetrics() override { return {}; }

  bool HasVibrator() override { return false; }
  void Vibrate(int64_t) override {}
  void Vibrate(std::span<const int64_t>, int32_t) override {}
  void CancelVibration() override {}

 private:
  std::optional<ScreenInfo> screen_;
};

}  // namespace Orvane::Core::Runtime::Utils
