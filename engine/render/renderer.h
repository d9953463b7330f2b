// What draws the world each frame after the late updates: a window's GL renderer, or the null
// renderer of a headless run. Cameras and input read the screen size from it.
#pragma once

#include <filesystem>
#include <glm/vec2.hpp>

#include "engine/render/render_stats.h"

namespace engine {

class ObjectWorld;

class Renderer {
 public:
  virtual ~Renderer() = default;

  // The size of a portrait phone screen, used where no renderer says otherwise
  static glm::ivec2 DefaultScreenSize() { return {540, 960}; }
  // The world's renderer's screen size, or the default without one
  static glm::ivec2 ScreenSizeOf(const ObjectWorld& world);

  virtual void Render(ObjectWorld& world) = 0;
  // Pixels of the drawing surface, x right and y down
  virtual glm::ivec2 ScreenSize() const = 0;
  // Writes the last rendered frame as a PNG; false, with the error logged, when it cannot
  virtual bool SaveScreenshot(const std::filesystem::path& path) = 0;
  // What the last drawn frame cost; zeros for a renderer without a GPU
  virtual RenderStats LastFrameStats() const { return {}; }
};

}  // namespace engine
