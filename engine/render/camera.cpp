/*
 * Derives the view and projection matrices from the object's pose and the lens settings, and
 * converts between screen pixels and world space. HalfExtents feeds the orthographic matrix and
 * both point conversions, while the perspective matrix uses the same angle and aspect directly;
 * the two must agree, or picking drifts from what is drawn. Nothing is cached, so each call sees
 * the current pose and screen size.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene/object_world.h"
#include "engine/scene/transform.h"

namespace engine {

Camera* Camera::Main(const ObjectWorld& world) {
  for (Camera* camera : world.FindObjectsOfType<Camera>()) {
    if (camera->enabled() && camera->CompareTag("MainCamera")) return camera;
  }
  return nullptr;
}

std::vector<Camera*> Camera::DrawOrder(const ObjectWorld& world) {
  std::vector<Camera*> cameras;
  DrawOrder(world, cameras);
  return cameras;
}

void Camera::DrawOrder(const ObjectWorld& world, std::vector<Camera*>& cameras) {
  world.FindObjectsOfType(cameras);
  std::erase_if(cameras, [](const Camera* camera) { return !camera->enabled(); });
  // Insertion sort is stable and, unlike std::stable_sort, needs no buffer
  for (size_t i = 1; i < cameras.size(); ++i) {
    for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j) {
      std::swap(cameras[j], cameras[j - 1]);
    }
  }
}

glm::vec2 Camera::pixelSize() const {
  return Renderer::ScreenSizeOf(objectWorld());
}

float Camera::aspect() const {
  glm::vec2 size = pixelSize();
  // A screen of no height counts as square instead of dividing by zero.
  return size.y > 0.0f ? size.x / size.y : 1.0f;
}

glm::vec2 Camera::HalfExtents() const {
  // At 60 degrees the perspective half height is tan(30°), about 0.577 for each unit of depth.
  float halfHeight = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f);
  return {halfHeight * aspect(), halfHeight};
}

glm::mat4 Camera::viewMatrix() const {
  glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform().position()) *
                   glm::mat4_cast(transform().rotation());
  return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
  // Left-handed camera space maps onto GL's clip space without a mirror: x right, y up, and
  // depth growing away from the eye
  if (orthographic) {
    glm::vec2 half = HalfExtents();
    return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint) const {
  glm::vec2 size = pixelSize();
  // Flips y as well: on a 540 by 960 screen the pixel (270, 0) becomes (0, 1), the middle of the
  // top edge.
  glm::vec2 ndc(2.0f * screenPoint.x / size.x - 1.0f, 1.0f - 2.0f * screenPoint.y / size.y);
  glm::vec2 half = HalfExtents();
  glm::quat rotation = transform().rotation();
  glm::vec3 eye = transform().position();
  if (orthographic) {
    // Orthographic rays are parallel, so the screen point shifts the start and not the direction.
    glm::vec3 offset(ndc * half, nearClipPlane);
    return {eye + rotation * offset, rotation * glm::vec3(0.0f, 0.0f, 1.0f)};
  }
  glm::vec3 direction(ndc * half, 1.0f);
  // The direction still has z = 1 here, so scaling it by the near distance lands exactly on the
  // near plane; normalising first would fall short away from the centre.
  return {eye + rotation * (direction * nearClipPlane), glm::normalize(rotation * direction)};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 worldPoint) const {
  glm::vec3 local = glm::vec3(viewMatrix() * glm::vec4(worldPoint, 1.0f));
  glm::vec2 half = HalfExtents();
  // The perspective view widens with depth, hence the division by z. Behind the camera z is
  // negative and mirrors x and y, so callers should check z before using them.
  glm::vec2 ndc = orthographic ? glm::vec2(local) / half : glm::vec2(local) / (half * local.z);
  glm::vec2 size = pixelSize();
  return {(ndc.x + 1.0f) * 0.5f * size.x, (1.0f - ndc.y) * 0.5f * size.y, local.z};
}

}  // namespace engine
