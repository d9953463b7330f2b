/*
 * Looks the renderer up as a service of the world, so callers need only the world.
 */
#include "engine/render/renderer.h"

#include "engine/scene/object_world.h"

namespace engine {

glm::ivec2 Renderer::ScreenSizeOf(const ObjectWorld& world) {
  const Renderer* renderer = world.service<Renderer>();
  return renderer ? renderer->ScreenSize() : DefaultScreenSize();
}

}  // namespace engine
