// A component that narrows where the graphic on its object takes presses (a tutorial mask
// with a hole, say): a press reaches the graphic only where every filter on the object agrees.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

class RaycastFilter {
 public:
  virtual ~RaycastFilter() = default;
  // The point is in screen pixels with y down
  virtual bool IsRaycastLocationValid(glm::vec2 screenPoint) const = 0;
};

}  // namespace engine
