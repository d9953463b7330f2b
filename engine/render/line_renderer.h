// A polyline of constant width and colour, drawn as a ribbon that faces the camera and lit by
// nothing (laser beams, paths, outlines). A material's texture is stretched along the whole
// line (u from the first position to the last, v across the ribbon) and tinted by the colour.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {

class LineRenderer : public Component {
 public:
  std::vector<glm::vec3> positions;
  float width = 0.1f;
  glm::vec4 color{1.0f};
  // False: positions are in the object's own space and move with it
  bool useWorldSpace = true;
  // Null draws the plain colour
  Material* material = nullptr;

  std::vector<glm::vec3> WorldPositions() const;
  void SetPosition(size_t index, glm::vec3 position);
  // The material made this line's own on the first call, as MeshRenderer::OwnMaterial does
  Material& OwnMaterial(Resources& resources);

  template <class V>
  void Reflect(V& v) {
    v("positions", positions);
    v("width", width);
    v("color", color);
    v("useWorldSpace", useWorldSpace);
    v("material", material);
  }

 private:
  Material* own_ = nullptr;
};

}  // namespace engine
