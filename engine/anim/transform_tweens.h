// Tweens of a transform's position that die with its object and are killed through it.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/anim/path.h"
#include "engine/anim/shake.h"
#include "engine/anim/tween.h"

namespace engine {

class Transform;
class TweenManager;

// Waypoints in world space
Tween& DOPath(TweenManager& tweens, Transform& transform, std::vector<glm::vec3> waypoints,
              float duration, PathOptions options = {});
// Waypoints in the parent's space
Tween& DOLocalPath(TweenManager& tweens, Transform& transform, std::vector<glm::vec3> waypoints,
                   float duration, PathOptions options = {});
// Shakes the local position; a shaken camera that something else moves keeps that motion
Tween& DOShakePosition(TweenManager& tweens, Transform& transform, float duration,
                       ShakeOptions options = {});

}  // namespace engine
