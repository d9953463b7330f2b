// Base of the UI canvas's visual elements (images, text labels): their tint and transparency.
#pragma once

#include <glm/vec4.hpp>

#include "engine/scene/component.h"

namespace engine {

class Graphic : public Component {
 public:
  // Red, green, blue and alpha, each 0 to 1
  glm::vec4 color{1.0f};

  template <class V>
  void Reflect(V& v) {
    v("color", color);
  }
};

}  // namespace engine
