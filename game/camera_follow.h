// Keeps the camera above and behind the crowd marker, looking down at it at an angle.
#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/component.h"

class CameraFollow : public engine::Component {
 public:
  glm::vec3 offset{0.0f, 16.0f, -10.0f};
  // Higher follows more tightly; per second
  float sharpness = 6.0f;

  void LateUpdate() override;

  template <class V>
  void Reflect(V& v) {
    v("offset", offset);
    v("sharpness", sharpness);
  }

 private:
  // The level last followed; a new one snaps the camera into place
  const void* level_ = nullptr;
};
