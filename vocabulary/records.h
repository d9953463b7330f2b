// Small serialisable records kept in content; the game does not read them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/game_object.h"
#include "vocabulary/game_enums.h"

// The visitor gets each member by reference under a string key, so one Reflect can serve both
// reading and writing. Changing a key cuts off content stored under the old one.
struct OutFit {
  std::vector<engine::Ref<engine::GameObject>> outfit;

  template <class V>
  void Reflect(V& v) {
    v("outfit", outfit);
  }
};

struct StateLevel {
  int32_t Id = 0;
  int32_t Display = 0;
  TypeLevel Type = TypeLevel::Level;
  int32_t State = 0;

  template <class V>
  void Reflect(V& v) {
    v("Id", Id);
    v("Display", Display);
    v("Type", Type);
    v("State", State);
  }
};

struct SoundInfor {
  // Not owned: copies of the record share the same clip.
  engine::AudioClip* clip = nullptr;
  float timedelay = 0.0f;

  template <class V>
  void Reflect(V& v) {
    v("clip", clip);
    v("timedelay", timedelay);
  }
};
