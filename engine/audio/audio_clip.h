// A sound in the content folders, referenced by name: a recipe the synthesiser renders once, ahead
// of its first play on a ClipRenderer, or else at its first play.
#pragma once

#include <memory>

#include "engine/audio/sound_recipe.h"
#include "engine/audio/synthesizer.h"
#include "engine/scene/asset.h"

namespace engine {

class PendingSamples;

class AudioClip : public Asset {
 public:
  SoundRecipe synth;

  ~AudioClip() override;

  template <class V>
  void Reflect(V& v) {
    v("synth", synth);
  }

  // Rendered once, here or by the worker it was queued on, which is waited for; empty when the
  // recipe makes no sound, which is logged once
  const AudioSamples& Samples();
  double Length() { return Samples().Seconds(); }

 private:
  friend class ClipRenderer;

  bool rendered_ = false;
  AudioSamples samples_;
  // While queued on a ClipRenderer
  std::shared_ptr<PendingSamples> pending_;
};

}  // namespace engine
