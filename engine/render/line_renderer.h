// A polyline of constant width and colour, drawn as a ribbon that faces the camera and lit by
// nothing (laser beams, paths, outlines).
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class LineRenderer : public Component {
 public:
  std::vector<glm::vec3> positions;
  float width = 0.1f;
  glm::vec4 color{1.0f};
  // False: positions are in the object's own space and move with it
  bool useWorldSpace = true;

  std::vector<glm::vec3> WorldPositions() const;

  template <class V>
  void Reflect(V& v) {
    v("positions", positions);
    v("width", width);
    v("color", color);
    v("useWorldSpace", useWorldSpace);
  }
};

}  // namespace engine
