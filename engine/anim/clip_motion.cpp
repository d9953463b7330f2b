/*
 * Blends two authored poses: MoveBetween eases the phase through Ramp's smoothstep, then mixes the
 * offsets linearly and the rotations spherically.
 */
#include "engine/anim/clip_motion.h"

#include <algorithm>

#include "engine/base/euler.h"

namespace engine {

float Ramp(float phase, float from, float to) {
  const float t = std::clamp((phase - from) / (to - from), 0.0f, 1.0f);
  // Ramp(0.25, 0, 1) gives 0.0625 * 2.5 = 0.15625.
  return t * t * (3.0f - 2.0f * t);
}

MotionPose MoveBetween(const ClipPose& from, const ClipPose& to, float phase) {
  const float t = Ramp(phase, 0.0f, 1.0f);
  MotionPose pose;
  pose.offset = glm::mix(from.offset, to.offset, t);
  pose.turn = glm::slerp(QuatFromEulerDegrees(from.rotation), QuatFromEulerDegrees(to.rotation), t);
  return pose;
}

}  // namespace engine
