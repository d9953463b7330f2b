/*
 * Resolves a line's points to world space and edits its points and material.
 */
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

void LineRenderer::SetPosition(size_t index, glm::vec3 position) {
  // A gap is filled with the new position: setting index 4 of 2 points makes 2, 3 and 4 equal.
  if (index >= positions.size()) positions.resize(index + 1, position);
  positions[index] = position;
}

Material& LineRenderer::OwnMaterial(Resources& resources) {
  // Assigning another material from outside makes the next call copy that one.
  if (!own_ || material != own_) {
    own_ = &CopyMaterial(material, resources);
    material = own_;
  }
  return *own_;
}

}  // namespace engine
