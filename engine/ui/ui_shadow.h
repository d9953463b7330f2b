// A drop shadow under a UI graphic on the same object: the graphic drawn once more before it,
// moved by a distance and tinted by the shadow's colour. Registered for content as "Shadow".
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/component.h"

namespace engine {

class UIShadow : public Component {
 public:
  // Multiplies the graphic's colours: black at half strength by default
  glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  // Canvas units, y up: right and down by default
  glm::vec2 effectDistance{1.0f, -1.0f};

  template <class V>
  void Reflect(V& v) {
    v("effectColor", effectColor);
    v("effectDistance", effectDistance);
  }
};

}  // namespace engine
