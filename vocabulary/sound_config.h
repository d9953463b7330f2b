// Which sound plays for which moment of the game: the cues by name (the SoundType names, and
// Recruit), and the logged game events that play them. Tuned in content/configs/SoundConfig.json.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/asset.h"
#include "engine/scene/field_reader.h"

struct SoundCue {
  std::string name;
  engine::AudioClip* clip = nullptr;
  // From 0 to 1, before the player's volume
  float volume = 1.0f;

  template <class V>
  void Reflect(V& v) {
    v("name", name);
    v("clip", clip);
    v("volume", volume);
  }
};

// A cue for a line of the event log: `event` is its name, and when `field` is set that field
// must read `equals` (numbers as their JSON text). Of the triggers that match a line, the first
// acts, so a special case goes before the general one.
struct SoundTrigger {
  std::string event;
  std::string field;
  std::string equals;
  // Empty plays nothing
  std::string cue;
  // Ends the music first, for the stings that end a level
  bool stopMusic = false;

  template <class V>
  void Reflect(V& v) {
    v("event", event);
    v("field", field);
    v("equals", equals);
    v("cue", cue);
    v("stopMusic", stopMusic);
  }
};

class SoundConfig : public engine::Asset {
 public:
  std::vector<SoundCue> cues;
  std::vector<SoundTrigger> triggers;
  // Loops while a level is played, from the tap on play
  std::string MusicCue = "BG";
  // Plays whenever the player's gold changes, as the counter counts
  std::string GoldCue = "Gold_coin";
  // Plays every FootstepInterval seconds of game time while the crowd runs
  std::string FootstepCue = "Foot_Step";
  float FootstepInterval = 0.3f;

  template <class V>
  void Reflect(V& v) {
    v("cues", cues);
    v("triggers", triggers);
    v("MusicCue", MusicCue);
    v("GoldCue", GoldCue);
    v("FootstepCue", FootstepCue);
    v("FootstepInterval", FootstepInterval);
    if constexpr (std::is_same_v<V, engine::FieldReader>) Check(v);
  }

  // Null when there is no cue of that name
  const SoundCue* Find(std::string_view name) const;

 private:
  // Reports a trigger or a cue field that names no cue
  void Check(const engine::FieldReader& reader) const;
};
