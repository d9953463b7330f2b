// Base of everything the UI canvas draws (images, text labels): a colour tinting it.
#pragma once

#include <glm/vec4.hpp>

#include "engine/component.h"

namespace engine {

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};

  template <class V>
  void Reflect(V& v) {
    v("color", color);
  }
};

}  // namespace engine
