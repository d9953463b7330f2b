// What a component implements to be pressed through its object's collider: the pointer pressed
// on the collider, held afterwards (every frame, moved or not), released anywhere, and released
// over the same collider (a tap). Mouse and fingers alike; positions are screen pixels, y down.
#pragma once

#include "engine/base/input_event.h"

namespace engine {

class PointerTarget {
 public:
  virtual ~PointerTarget() = default;

  virtual void OnPointerPress(const PointerEvent& /*pointer*/) {}
  virtual void OnPointerDrag(const PointerEvent& /*pointer*/) {}
  virtual void OnPointerRelease(const PointerEvent& /*pointer*/) {}
  virtual void OnPointerTap(const PointerEvent& /*pointer*/) {}
};

}  // namespace engine
