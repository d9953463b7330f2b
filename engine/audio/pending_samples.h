// A clip's samples that a worker may be rendering: whoever begins first renders them, so the clip
// never waits for a worker that has not reached it, and a worker never renders a clip that went.
#pragma once

#include <atomic>
#include <future>

#include "engine/audio/sound_recipe.h"
#include "engine/audio/synthesizer.h"

namespace engine {

class PendingSamples {
 public:
  explicit PendingSamples(SoundRecipe recipe);

  // On the worker: renders them unless someone began already
  void Render();
  // Renders them here when no one has begun, else waits for the one rendering them; once only
  AudioSamples Take();
  // The clip is gone: nobody needs them
  void Abandon() { Begin(); }

 private:
  // True for the first caller only
  bool Begin() { return !begun_.exchange(true); }

  // A copy, so that the worker never reads the clip
  const SoundRecipe recipe_;
  std::atomic<bool> begun_{false};
  std::promise<AudioSamples> rendered_;
  std::future<AudioSamples> result_ = rendered_.get_future();
};

}  // namespace engine
