// A view of the world: perspective or orthographic projection from its object's pose, looking
// along the object's +z. Screen points are pixels with x right and y down, as pointer input
// reports them. This is the one place where world conventions turn into GL's clip space.
// Several cameras may be active: they draw in order of depth, each the layers of its culling
// mask, and a later one either clears the screen or draws over what is there.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/base/ray.h"
#include "engine/scene/component.h"

namespace engine {

class ObjectWorld;

// What a camera does to the screen before it draws: fill it with its background colour, or
// keep the colours of the cameras drawn before it and clear only the depth
enum class CameraClearFlags { SolidColor = 0, Depth = 1 };

class Camera : public Component {
 public:
  // Vertical, in degrees
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  // Half the view's height in world units, when orthographic
  float orthographicSize = 5.0f;
  glm::vec4 backgroundColor{0.094f, 0.11f, 0.17f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  // Higher draws later, over the lower ones, and is first to be touched
  float depth = 0.0f;
  // The layers it draws and its pointer rays can hit
  uint32_t cullingMask = 0xFFFFFFFFu;

  // The world's first enabled camera of an active object tagged "MainCamera", in creation order;
  // null without one
  static Camera* Main(const ObjectWorld& world);
  // The world's enabled cameras of active objects, lowest depth first (creation order breaks
  // ties): the order they draw in
  static std::vector<Camera*> DrawOrder(const ObjectWorld& world);
  // The same into `cameras`, emptied first
  static void DrawOrder(const ObjectWorld& world, std::vector<Camera*>& cameras);

  bool Sees(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u); }

  // Width over height of the world's screen
  float aspect() const;
  glm::vec2 pixelSize() const;

  // World to camera space: the object's pose without its scale, +z forward
  glm::mat4 viewMatrix() const;
  // Camera space to GL clip space (depth -1 to 1)
  glm::mat4 projectionMatrix() const;

  // Starts on the near plane and runs through the screen point
  Ray ScreenPointToRay(glm::vec2 screenPoint) const;
  // x and y in screen pixels; z the distance in front of the camera (negative behind it)
  glm::vec3 WorldToScreenPoint(glm::vec3 worldPoint) const;

  template <class V>
  void Reflect(V& v) {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize);
    v("backgroundColor", backgroundColor);
    v("clearFlags", clearFlags);
    v("depth", depth);
    v("cullingMask", cullingMask);
  }

 private:
  // Half the view's width and height at one unit in front (perspective) or in all (orthographic)
  glm::vec2 HalfExtents() const;
};

}  // namespace engine
