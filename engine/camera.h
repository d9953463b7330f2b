// A camera's projection settings; the main camera is the first enabled one tagged "MainCamera".
#pragma once

#include "engine/component.h"

namespace engine {

class Camera : public Component {
 public:
  // Vertical, in degrees; used when not orthographic
  float fieldOfView = 60.0f;
  bool orthographic = false;
  // Half the vertical size of the orthographic view, in world units
  float orthographicSize = 5.0f;
  // Width over height of the view; the default matches the default portrait window
  float aspect = 540.0f / 960.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  // Null when no enabled camera of an active object carries the tag
  static Camera* main();

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Reflect(V& v) {
    v("fieldOfView", fieldOfView);
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize);
    v("aspect", aspect);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
  }
};

}  // namespace engine
