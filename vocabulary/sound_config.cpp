/*
 * Looks cues up by name and, at the end of a read, reports names that match no cue and too short a
 * footstep interval.
 */
#include "vocabulary/sound_config.h"

#include <fmt/format.h>

// The first of duplicate names wins. The pointer aims into cues, so changing that vector can
// invalidate it.
const SoundCue* SoundConfig::Find(std::string_view name) const {
  for (const SoundCue& cue : cues) {
    if (cue.name == name) return &cue;
  }
  return nullptr;
}

void SoundConfig::Check(const engine::FieldReader& reader) const {
  auto checkCue = [&](const std::string& field, const std::string& name) {
    // An empty name passes, since it means no sound.
    if (!name.empty() && !Find(name)) {
      reader.Fail(reader.Path(field), fmt::format("no cue is named '{}'", name));
    }
  };
  for (size_t i = 0; i < triggers.size(); ++i) {
    checkCue(fmt::format("triggers[{}].cue", i), triggers[i].cue);
  }
  checkCue("MusicCue", MusicCue);
  checkCue("GoldCue", GoldCue);
  checkCue("FootstepCue", FootstepCue);
  if (FootstepInterval < 0.05f) {
    reader.Fail(reader.Path("FootstepInterval"),
                fmt::format("expected 0.05 s or more, got {}", FootstepInterval));
  }
}
