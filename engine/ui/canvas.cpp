/*
 * Converts between screen pixels (y down) and canvas units (y up) for one canvas. Nothing is
 * stored here: size, scale and conversions are worked out from the current screen size and scaler
 * on each call.
 */
#include "engine/ui/canvas.h"

#include "engine/render/renderer.h"
#include "engine/scene/object_world.h"
#include "engine/ui/canvas_scaler.h"

namespace engine {

bool Canvas::isRootCanvas() const {
  for (const Transform* node = transform().parent(); node; node = node->parent()) {
    if (node->gameObject()->GetComponent<Canvas>()) return false;
  }
  return true;
}

glm::vec2 Canvas::ScreenSize() const {
  return Renderer::ScreenSizeOf(objectWorld());
}

float Canvas::scaleFactor() const {
  const auto* scaler = GetComponent<CanvasScaler>();
  return scaler && scaler->enabled() ? scaler->ScaleFactor(ScreenSize()) : 1.0f;
}

glm::vec2 Canvas::size() const {
  return ScreenSize() / scaleFactor();
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screenPoint) const {
  glm::vec2 screen = ScreenSize();
  // The flip is done in pixels, before the division: on a screen 1000 pixels high at scale 2, y
  // 200 becomes 800, then 400.
  return glm::vec2(screenPoint.x, screen.y - screenPoint.y) / scaleFactor();
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasPoint) const {
  glm::vec2 pixels = canvasPoint * scaleFactor();
  return {pixels.x, ScreenSize().y - pixels.y};
}

UiLayout Canvas::layout() const {
  UiLayout whole;
  whole.canvas = const_cast<Canvas*>(this);
  glm::vec2 extent = size();
  whole.rect = {0.0f, 0.0f, extent.x, extent.y};
  return whole;
}

}  // namespace engine
