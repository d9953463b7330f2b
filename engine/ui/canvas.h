// The root of a screen-space overlay UI: its subtree is drawn over the 3D scene, canvases of
// higher sorting order on top. Canvas units are screen pixels divided by the scale factor of a
// CanvasScaler on the same object (1 without one). A canvas below another canvas is laid out
// and drawn as part of the outer one.
#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;

  // No canvas above it
  bool isRootCanvas() const;
  // Screen pixels per canvas unit
  float scaleFactor() const;
  // Canvas units covered by the screen
  glm::vec2 size() const;
  // Screen pixels with y down to canvas units with y up from the lower-left corner, and back
  glm::vec2 ScreenToCanvas(glm::vec2 screenPoint) const;
  glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;
  // The whole screen, from the lower-left corner
  UiLayout layout() const;

  template <class V>
  void Reflect(V& v) {
    v("sortingOrder", sortingOrder);
  }

 private:
  glm::vec2 ScreenSize() const;
};

}  // namespace engine
