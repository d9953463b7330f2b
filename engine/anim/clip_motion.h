// The poses of animation clips: the models are built from primitives, so each clip names a motion
// that moves its model away from the rest pose over the clip. The engine's own is Move, which
// blends between two poses the clip authors; the others are named functions of a world's motion
// library (motion_library.h).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string_view>

namespace engine {

// The clip motion that blends between the clip's `from` and `to` poses: a part that sinks into the
// floor, rises out of it or slides aside
inline constexpr std::string_view kMoveMotion = "Move";

// An authored pose of a Move clip, relative to the model's rest pose
struct ClipPose {
  // Added to the rest position, in the model's parent space
  glm::vec3 offset{0.0f};
  // Euler degrees, applied after the rest rotation
  glm::vec3 rotation{0.0f};

  template <class V>
  void Reflect(V& v) {
    v("offset", offset);
    v("rotation", rotation);
  }
};

struct MotionPose {
  // Added to the rest position, in the model's parent space
  glm::vec3 offset{0.0f};
  // Applied after the rest rotation, in the model's own space
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
};

// 0 until `phase` reaches `from`, 1 from `to` on, eased at both ends between
float Ramp(float phase, float from, float to);
// A Move clip's pose at `phase` (0 to 1 over the clip): `from` at 0, `to` at 1, eased at both ends
MotionPose MoveBetween(const ClipPose& from, const ClipPose& to, float phase);

}  // namespace engine
