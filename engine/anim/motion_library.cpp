/*
 * Keeps pose functions in a map sorted by name, and checks a loaded controller's clips against it
 * so that an unknown name is reported with its place in the file.
 */
#include "engine/anim/motion_library.h"

#include <fmt/format.h>

#include "engine/anim/animator_controller.h"
#include "engine/scene/field_reader.h"

namespace engine {

void MotionLibrary::Add(std::string name, MotionFunction pose) {
  motions_[std::move(name)] = pose;
}

MotionFunction MotionLibrary::Find(std::string_view name) const {
  auto it = motions_.find(name);
  return it == motions_.end() ? nullptr : it->second;
}

std::string MotionLibrary::Names() const {
  std::string names(kMoveMotion);
  for (const auto& [name, pose] : motions_) names += ", " + name;
  return names;
}

void RequireMotions(AnimatorController& controller, const MotionLibrary& motions,
                    const FieldReader& reader) {
  for (size_t s = 0; s < controller.states.size(); ++s) {
    std::vector<AnimationClip>& clips = controller.states[s].clips;
    for (size_t c = 0; c < clips.size(); ++c) {
      std::string& motion = clips[c].motion;
      // Move has to be let through by name, because the map holds only the motions given to Add.
      if (motion.empty() || motion == kMoveMotion || motions.Find(motion)) continue;
      reader.Fail(
          reader.Path(fmt::format("states[{}].clips[{}].motion", s, c)),
          fmt::format("there is no motion named '{}' (motions: {})", motion, motions.Names()));
      // Cleared only after the report, whose message still reads the name through this reference.
      motion.clear();
    }
  }
}

}  // namespace engine
