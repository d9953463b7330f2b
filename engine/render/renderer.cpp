#include "engine/render/renderer.h"

#include "engine/world.h"

namespace engine {

glm::ivec2 Renderer::ScreenSizeOf(const World& world) {
  return world.renderer() ? world.renderer()->ScreenSize() : DefaultScreenSize();
}

}  // namespace engine
