#include "engine/render/line_renderer.h"

#include "engine/scene/transform.h"

namespace engine {

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<glm::vec3> world;
  world.reserve(positions.size());
  for (glm::vec3 position : positions) world.push_back(transform().TransformPoint(position));
  return world;
}

}  // namespace engine
