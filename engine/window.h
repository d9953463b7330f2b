// The desktop window (SDL2): portrait by default, resizable, fullscreen on F11. It reports
// focus and minimise changes as application pauses and closing as a quit.
#pragma once

#include <functional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

struct WindowSettings {
  std::string title = "Crew Escape";
  int width = 540;
  int height = 960;
};

class Window {
 public:
  struct Handlers {
    std::function<void(bool paused)> pause;
    std::function<void()> quit;
  };

  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False, with the error logged, when no window can be opened (no display)
  bool Open(const WindowSettings& settings);
  void PollEvents(const Handlers& handlers);
  void Present();

 private:
  void ToggleFullscreen();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool paused_ = false;
};

}  // namespace engine
