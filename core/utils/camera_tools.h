// The world rectangle that an orthographic camera sees, centred on the camera's x and y.
#pragma once

#include "engine/base/rect.h"
#include "engine/render/camera.h"

namespace Orvane::Core::Runtime::Utils {

class CameraTools {
 public:
  CameraTools() = delete;

  static engine::Rect GetScreenRect(const engine::Camera& camera);
  // Of the current world's main camera (engine::ObjectWorld::Current); an empty rectangle, with
  // the error logged, when there is none
  static engine::Rect GetScreenRect();
};

}  // namespace Orvane::Core::Runtime::Utils
