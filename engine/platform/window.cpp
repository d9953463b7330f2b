/*
 * Owns an SDL window with its GL context and translates SDL events into the engine's own. Open and
 * Close keep the video subsystem's start and stop in balance, also when opening fails halfway.
 * PollEvents drains the queue once per call and hands each event to a handler, if one is set:
 * mouse and finger positions are first brought to drawable pixels, and scancodes are mapped to
 * engine keys. The pause state is remembered between calls so that handlers hear only its changes.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include <glm/common.hpp>
#include <optional>

#include "engine/base/log.h"

namespace engine {
namespace {

std::optional<Key> KeyFromScancode(SDL_Scancode code) {
  // Scancodes name places on the keyboard, so WASD stays WASD on any layout
  switch (code) {
    case SDL_SCANCODE_W:
      return Key::W;
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_S:
      return Key::S;
    case SDL_SCANCODE_D:
      return Key::D;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_M:
      return Key::M;
    case SDL_SCANCODE_F1:
      return Key::F1;
    default:
      // No engine key: PollEvents drops such a press or release before it reaches the key handler.
      return std::nullopt;
  }
}

// Has to hold every key that KeyFromScancode can return. On focus loss each of these gets a
// release, and a key left out here would stay held.
constexpr Key kAllKeys[] = {Key::W,    Key::A,     Key::S,     Key::D, Key::Up, Key::Down,
                            Key::Left, Key::Right, Key::Space, Key::M, Key::F1};

}  // namespace

Window::~Window() {
  Close();
}

// Also cleans up after an Open that got a window but no context. The handles are cleared at the
// end, so a second call, such as the destructor's, does nothing.
void Window::Close() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  // Tests the old handles, so it must run before they are cleared; it undoes the one
  // SDL_InitSubSystem of a successful Open.
  if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  context_ = nullptr;
  window_ = nullptr;
}

bool Window::Open(const WindowSettings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
    return false;
  }
#ifdef __EMSCRIPTEN__
  // WebGL2, the browser's OpenGL ES 3.0
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // SDL reads the GL attributes when it creates the window and context, so they all have to be set
  // above this call.
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings.width, settings.height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
    // Close would skip this, as neither handle is set yet, so the subsystem is stopped here
    // directly.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    Log::Error(std::string("Cannot create an OpenGL 3.3 context: ") + SDL_GetError());
    // The window exists by now, so Close destroys it and stops the video subsystem too.
    Close();
    return false;
  }
  // Vsync may be unavailable (software GL); the runner paces frames itself then
  SDL_GL_SetSwapInterval(1);
  return true;
}

glm::ivec2 Window::DrawableSize() const {
  // Stays (0, 0) when there is no window to ask.
  glm::ivec2 size(0);
  if (window_) SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

glm::vec2 Window::ToPixels(float x, float y) const {
  glm::ivec2 points(1);
  SDL_GetWindowSize(window_, &points.x, &points.y);
  // For a 540 by 960 window drawn at 1080 by 1920 the scale is 2, so a click at (100, 50) becomes
  // (200, 100). The lower bound of 1 avoids a division by zero when the window has no size.
  glm::vec2 scale = glm::vec2(DrawableSize()) / glm::vec2(glm::max(points, glm::ivec2(1)));
  return glm::vec2(x, y) * scale;
}

void Window::ToggleFullscreen() {
  // The desktop mask includes the plain fullscreen bit, so either kind of fullscreen counts and is
  // left for windowed mode.
  bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::PollEvents(const Handlers& handlers) {
  // Losing focus and being minimised can arrive together, and so can their opposites. Only a
  // change of state passes, so the handler hears one pause and one resume; a window's first shown
  // event is silent, since it starts unpaused.
  auto setPaused = [&](bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (handlers.pause) handlers.pause(paused);
  };
  auto pointer = [&](PointerPhase phase, glm::vec2 position, long long id) {
    if (handlers.pointer) handlers.pointer({phase, position, id});
  };
  auto text = [&](const TextInputEvent& typed) {
    if (handlers.text) handlers.text(typed);
  };
  auto key = [&](SDL_Scancode code, bool down) {
    if (auto mapped = KeyFromScancode(code); mapped && handlers.key) handlers.key(*mapped, down);
  };
  // Finger positions arrive as shares of the window from 0 to 1 and are scaled by this size: (0.5,
  // 0.25) on 1080 by 1920 is (540, 480). Mouse positions arrive in window coordinates and go
  // through ToPixels instead.
  glm::vec2 drawable = DrawableSize();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        // The loop goes on after a quit, so events queued behind it are still delivered.
        if (handlers.quit) handlers.quit();
        break;
      case SDL_KEYDOWN:
        // Without the repeat test, holding F11 would flip the window back and forth.
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) ToggleFullscreen();
        if (!event.key.repeat) key(event.key.keysym.scancode, true);
        // Held Backspace repeats, as in any text box
        if (event.key.keysym.sym == SDLK_BACKSPACE) text({TextEdit::Backspace, {}});
        if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
          text({TextEdit::Submit, {}});
        }
        break;
      case SDL_TEXTINPUT:
        text({TextEdit::Insert, event.text.text});
        break;
      case SDL_KEYUP:
        key(event.key.keysym.scancode, false);
        break;
      // Touches also arrive as made-up mouse events; the finger events already cover them
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Other buttons are dropped for both down and up, so pointer 0 stands for the left button
        // alone.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
          break;
        }
        pointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
                0);
        break;
      case SDL_MOUSEMOTION:
        // Motion is passed on with or without a button held, since a hovering mouse moves the
        // pointer too.
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        pointer(PointerPhase::Move,
                ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
                0);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                             : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
        // Finger ids may be 0, which the mouse uses
        pointer(phase, glm::vec2(event.tfinger.x, event.tfinger.y) * drawable,
                static_cast<long long>(event.tfinger.fingerId) + 1);
        break;
      }
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys let go while another window has the focus never report their release
            if (handlers.key) {
              for (Key held : kAllKeys) handlers.key(held, false);
            }
            // Comes after the releases, so the keys are already up when the pause is heard.
            setPaused(true);
            break;
          // A browser page reports being hidden (another tab, the phone's home screen) so
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            setPaused(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            // Whichever of these arrives first resumes; setPaused swallows the others.
            setPaused(false);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
}

void Window::Present() {
  // Does nothing before a successful Open or after Close.
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace engine
