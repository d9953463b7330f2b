#include "core/utils/desktop_platform_bridge.h"

#include <SDL.h>

#include <string>

#include "engine/base/log.h"

namespace Orvane::Core::Runtime::Utils {
namespace {

ScreenInfo ReadScreen() {
  // Counted by SDL: an open window keeps the video system running after this quits
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    engine::Log::Info(std::string("The screen size and density are unknown: ") + SDL_GetError());
    return {};
  }
  ScreenInfo screen;
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0) {
    screen.width = mode.w;
    screen.height = mode.h;
  }
  float diagonalDpi = 0.0f;
  if (SDL_GetDisplayDPI(0, &diagonalDpi, nullptr, nullptr) == 0) screen.dpi = diagonalDpi;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return screen;
}

}  // namespace

ScreenInfo DesktopPlatformBridge::GetScreen() {
  if (!screen_) screen_ = ReadScreen();
  return *screen_;
}

}  // namespace Orvane::Core::Runtime::Utils
