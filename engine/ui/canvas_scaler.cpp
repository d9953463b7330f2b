#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactor(glm::vec2 screenSize) const {
  if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceResolution.x <= 0.0f ||
      referenceResolution.y <= 0.0f) {
    return 1.0f;
  }
  // Blending the logarithms keeps a screen twice as wide and half as tall at scale 1
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  float logWidth = std::log2(screenSize.x / referenceResolution.x);
  float logHeight = std::log2(screenSize.y / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace engine
