// The procedural poses of animation clips: the models are built from primitives, so each clip
// names a motion that moves its model away from the rest pose over the clip.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Idle breathes, Run waddles, Attack nods a bare-handed blow and Die falls back. Lunge is an
// imposter's strike; Smash, Slash, Stab and Recoil are the weapon attacks (hammer, blade, knife,
// firearm), each landing its blow half-way. Hover and TakeOff move a vehicle: a slow float, and
// a climb that leaves the screen. Move blends between the clip's two authored poses (a plate
// sinking, spikes rising). SlideOpen and SinkOpen open a door: its leaf slides aside along
// its own x by a door's width, or sinks into the floor. Panic hops from foot to foot, Tremble
// shivers in place, and Tumble turns head over heels while spinning, as a body thrown into space.
enum class ClipMotion {
  None = 0,
  Idle = 1,
  Run = 2,
  Attack = 3,
  Die = 4,
  Lunge = 5,
  Hover = 6,
  TakeOff = 7,
  Smash = 8,
  Slash = 9,
  Stab = 10,
  Recoil = 11,
  Move = 12,
  SlideOpen = 13,
  SinkOpen = 14,
  Panic = 15,
  Tremble = 16,
  Tumble = 17,
};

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

// The pose at `phase` (0 to 1 over the clip) of a model resting at `rest`
MotionPose PoseAt(ClipMotion motion, float phase, const glm::quat& rest);
// A Move clip's pose at `phase`: `from` at 0, `to` at 1, eased at both ends
MotionPose MoveBetween(const ClipPose& from, const ClipPose& to, float phase);

}  // namespace engine
