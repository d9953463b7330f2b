// Keeps the camera above and behind the crowd marker, looking down at it at an angle. While the
// main panel is up before a level starts, it pulls back along the same angle to show the whole
// level: the crowd, its crewmates and the spaceship it must reach.
#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/component.h"

class LevelController;

class CameraFollow : public engine::Component {
 public:
  glm::vec3 offset{0.0f, 16.0f, -10.0f};
  // Higher follows more tightly; per second
  float sharpness = 6.0f;
  // Of the screen's half height and half width, how much the level overview may fill; the main
  // panel's title and play control cover the rest
  float overviewHeight = 0.42f;
  float overviewWidth = 0.85f;

  void LateUpdate() override;

  template <class V>
  void Reflect(V& v) {
    v("offset", offset);
    v("sharpness", sharpness);
    v("overviewHeight", overviewHeight);
    v("overviewWidth", overviewWidth);
  }

  // Where the camera looks and from how far along `offset` so that every point of the level
  // that matters fits the overview
  struct View {
    glm::vec3 target{0.0f};
    float distance = 0.0f;
  };
  View Overview(const LevelController& level, float verticalFovDegrees, float aspect) const;

 private:
  // The level last followed; a new one snaps the camera into place
  const void* level_ = nullptr;
};
