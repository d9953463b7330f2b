// A directional light shining along its object's +z; the renderer uses the first active one
// for diffuse lighting and its soft shadow.
#pragma once

#include <glm/vec4.hpp>

#include "engine/scene/component.h"

namespace engine {

class Light : public Component {
 public:
  glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;
  bool shadows = true;
  // 0 leaves shadowed surfaces fully lit, 1 leaves them the ambient light only
  float shadowStrength = 0.7f;

  template <class V>
  void Reflect(V& v) {
    v("color", color);
    v("intensity", intensity);
    v("shadows", shadows);
    v("shadowStrength", shadowStrength);
  }
};

}  // namespace engine
