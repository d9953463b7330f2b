// A flat picture drawn in the scene, tinted by a colour whose alpha is its transparency.
#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "engine/scene/component.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  // Red, green, blue and alpha, each 0 to 1
  glm::vec4 color{1.0f};
  // The image's resource name
  std::string sprite;

  template <class V>
  void Reflect(V& v) {
    v("color", color);
    v("sprite", sprite);
  }
};

}  // namespace engine
