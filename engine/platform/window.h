// The game's window (SDL2): an OpenGL 3.3 core context on the desktop, a WebGL2 canvas in a
// browser page. Portrait by default, resizable, fullscreen on F11. It reports focus, minimise and
// hide changes (a browser tab going to the background) as application pauses, closing as a quit,
// mouse, touch, the movement keys and Space as input events in drawable pixels, and typing (text,
// Backspace, Enter) for the focused text input.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string>

#include "engine/base/input_event.h"

struct SDL_Window;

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
    std::function<void(const PointerEvent&)> pointer;
    std::function<void(Key key, bool down)> key;
    std::function<void(const TextInputEvent&)> text;
  };

  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // False, with the error logged, when no window or GL context can be made (no display)
  bool Open(const WindowSettings& settings);
  bool isOpen() const { return window_ != nullptr; }
  void PollEvents(const Handlers& handlers);
  // Shows what was drawn since the last call
  void Present();
  // The size in pixels of what GL draws into
  glm::ivec2 DrawableSize() const;

 private:
  void ToggleFullscreen();
  void Close();
  // Window coordinates to drawable pixels; they differ on high-density screens
  glm::vec2 ToPixels(float x, float y) const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool paused_ = false;
};

}  // namespace engine
