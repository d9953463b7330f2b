/*
 * Builds position tweens by giving the manager a getter and a setter for the transform. Both hold
 * it by reference, so it must outlive their last call; SetTarget names it as the tween's target.
 */
#include "engine/anim/transform_tweens.h"

#include "engine/anim/tween_manager.h"
#include "engine/scene/transform.h"

namespace engine {

Tween& DOPath(TweenManager& tweens, Transform& transform, std::vector<glm::vec3> waypoints,
              float duration, PathOptions options) {
  return tweens
      .Path([&transform] { return transform.position(); },
            [&transform](glm::vec3 p) { transform.SetPosition(p); }, std::move(waypoints), duration,
            options)
      .SetTarget(&transform);
}

Tween& DOLocalPath(TweenManager& tweens, Transform& transform, std::vector<glm::vec3> waypoints,
                   float duration, PathOptions options) {
  // Works in local space, so the whole route moves along with the parent.
  return tweens
      .Path([&transform] { return transform.localPosition(); },
            [&transform](glm::vec3 p) { transform.SetLocalPosition(p); }, std::move(waypoints),
            duration, options)
      .SetTarget(&transform);
}

Tween& DOShakePosition(TweenManager& tweens, Transform& transform, float duration,
                       ShakeOptions options) {
  // Only the local position is touched, so movement of a parent still carries the shaking object.
  return tweens
      .Shake([&transform] { return transform.localPosition(); },
             [&transform](glm::vec3 p) { transform.SetLocalPosition(p); }, duration, options)
      .SetTarget(&transform);
}

}  // namespace engine
