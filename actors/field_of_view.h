// A character's view cone: how far and how wide it sees.
#pragma once

#include "engine/component.h"

class FieldOfView : public engine::Component {
 public:
  float viewRadius = 5.0f;
  // Degrees
  float viewAngle = 90.0f;

  template <class V>
  void Reflect(V& v) {
    v("viewRadius", viewRadius);
    v("viewAngle", viewAngle);
  }
};
