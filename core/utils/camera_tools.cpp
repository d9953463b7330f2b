/*
 * Turns an orthographic camera's size, aspect and position into a rectangle; the overload without
 * arguments looks the camera up first.
 */
#include "core/utils/camera_tools.h"

#include "engine/base/log.h"
#include "engine/scene/object_world.h"
#include "engine/scene/transform.h"

namespace Orvane::Core::Runtime::Utils {

engine::Rect CameraTools::GetScreenRect(const engine::Camera& camera) {
  // The size is half the visible height: size 5, aspect 2 at (0, 0) gives {-10, -5, 20, 10}.
  // Rotation is ignored.
  const float height = 2.0f * camera.orthographicSize;
  const float width = height * camera.aspect();
  const glm::vec3 position = camera.transform().position();
  return {position.x - width / 2.0f, position.y - height / 2.0f, width, height};
}

engine::Rect CameraTools::GetScreenRect() {
  const engine::ObjectWorld* world = engine::ObjectWorld::Current();
  // Without a current world the camera is null too, so both cases reach the same error.
  const engine::Camera* camera = world ? engine::Camera::Main(*world) : nullptr;
  if (!camera) {
    engine::Log::Error("CameraTools.GetScreenRect: there is no main camera");
    return {};
  }
  return GetScreenRect(*camera);
}

}  // namespace Orvane::Core::Runtime::Utils
