/*
 * Holds one program-wide pointer to the installed bridge; Current reads it on each call and falls
 * back to a desktop bridge built on first use.
 */
#include "core/utils/platform_bridge.h"

#include "core/utils/desktop_platform_bridge.h"

namespace Orvane::Core::Runtime::Utils {
namespace {

// Returns a reference to the pointer itself, so that Install overwrites the very static that
// Current reads.
PlatformBridge*& InstalledBridge() {
  static PlatformBridge* installed = nullptr;
  return installed;
}

}  // namespace

PlatformBridge& PlatformBridge::Current() {
  static DesktopPlatformBridge desktop;
  PlatformBridge* installed = InstalledBridge();
  return installed ? *installed : desktop;
}

void PlatformBridge::Install(PlatformBridge* bridge) {
  InstalledBridge() = bridge;
}

}  // namespace Orvane::Core::Runtime::Utils
