// The motions a world's animation clips may name besides Move: each a pose function of the clip's
// phase and the model's rest rotation. The engine brings none of its own; the game adds what its
// characters and machines do (a walk, a blow, a fall) before its content loads, and content names
// them: "motion": "Run".
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/anim/clip_motion.h"

namespace engine {

class AnimatorController;
class FieldReader;

// The pose at `phase` (0 to 1 over the clip) of a model resting at `rest`
using MotionFunction = MotionPose (*)(float phase, const glm::quat& rest);

class MotionLibrary {
 public:
  // A later motion of the same name replaces the earlier one
  void Add(std::string name, MotionFunction pose);
  // Null when the library has no motion of that name
  MotionFunction Find(std::string_view name) const;
  // Move, then every motion added in the order of their names, for messages
  std::string Names() const;

 private:
  std::map<std::string, MotionFunction, std::less<>> motions_;
};

// A clip motion that is neither empty, Move nor in the library is reported with the file and the
// field, and dropped so that its clip holds the rest pose: found when the controller loads, not
// when a model first plays the clip
void RequireMotions(AnimatorController& controller, const MotionLibrary& motions,
                    const FieldReader& reader);

}  // namespace engine
