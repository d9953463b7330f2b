// A sound in the content folders, referenced by name: a recipe the synthesiser renders the first
// time the clip is played.
#pragma once

#include "engine/audio/sound_recipe.h"
#include "engine/audio/synthesizer.h"
#include "engine/scene/asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  SoundRecipe synth;

  template <class V>
  void Reflect(V& v) {
    v("synth", synth);
  }

  // Rendered once; empty when the recipe makes no sound, which is logged once
  const AudioSamples& Samples();
  double Length() { return Samples().Seconds(); }

 private:
  bool rendered_ = false;
  AudioSamples samples_;
};

}  // namespace engine
