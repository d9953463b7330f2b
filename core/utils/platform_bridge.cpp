#include "core/utils/platform_bridge.h"

#include "core/utils/desktop_platform_bridge.h"

namespace Orvane::Core::Runtime::Utils {
namespace {

PlatformBridge*& Installed() {
  static PlatformBridge* installed = nullptr;
  return installed;
}

}  // namespace

PlatformBridge& PlatformBridge::Current() {
  static DesktopPlatformBridge desktop;
  PlatformBridge* installed = Installed();
  return installed ? *installed : desktop;
}

void PlatformBridge::Install(PlatformBridge* bridge) {
  Installed() = bridge;
}

}  // namespace Orvane::Core::Runtime::Utils
