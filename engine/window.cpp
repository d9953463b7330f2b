/*
 * Owns an SDL window and its renderer, from Open to the destructor. PollEvents empties SDL's event
 * queue and turns it into pause and quit calls, handling F11 itself, while Present clears and
 * shows the picture. Open has to succeed before the window is used; a missing renderer is
 * tolerated, and Present then does nothing.
 */
#include "engine/window.h"

#include <SDL.h>

#include "engine/log.h"

namespace engine {

Window::~Window() {
  // The renderer belongs to the window, so it is destroyed first.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  // Balances the start in Open. A failed Open has already stopped the video system and leaves both
  // pointers null, so it is not stopped twice.
  if (window_ || renderer_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(const WindowSettings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
    return false;
  }
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, settings.width, settings.height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  // Falls back to software drawing when no renderer with vertical sync is available. If this fails
  // too, Open still returns true, with a window that shows nothing drawn.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  return true;
}

void Window::ToggleFullscreen() {
  // The state is read from SDL instead of being kept here, so it cannot drift from the real
  // window.
  bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::PollEvents(const Handlers& handlers) {
  auto setPaused = [&](bool paused) {
    // Minimising can bring both a minimise and a focus loss; the handler hears just the first,
    // since the second changes nothing.
    if (paused_ == paused) return;
    paused_ = paused;
    if (handlers.pause) handlers.pause(paused);
  };
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        if (handlers.quit) handlers.quit();
        break;
      case SDL_KEYDOWN:
        // Key repeats are skipped, or holding F11 would flip the window back and forth.
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) ToggleFullscreen();
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED: setPaused(true); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED: setPaused(false); break;
          default: break;
        }
        break;
      default: break;
    }
  }
}

void Window::Present() {
  if (!renderer_) return;
  // The scene's renderer draws here; until then the window shows the game's backdrop colour
  SDL_SetRenderDrawColor(renderer_, 24, 28, 44, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

}  // namespace engine
