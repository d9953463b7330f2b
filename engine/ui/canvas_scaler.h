// Scales a canvas with the screen: a screen of the reference resolution shows the canvas at
// scale 1, and other screens blend their width and height ratios (geometrically) by `match`.
#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/component.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  // 0 follows the width, 1 the height
  float matchWidthOrHeight = 0.5f;

  // Screen pixels per canvas unit on a screen of that size; 1 for an empty screen or reference
  float ScaleFactor(glm::vec2 screenSize) const;

  template <class V>
  void Reflect(V& v) {
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
  }
};

}  // namespace engine
