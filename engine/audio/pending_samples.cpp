#include "engine/audio/pending_samples.h"

#include <exception>
#include <utility>

namespace engine {

PendingSamples::PendingSamples(SoundRecipe recipe) : recipe_(std::move(recipe)) {}

void PendingSamples::Render() {
  if (!Begin()) return;
  // Handed to the one who takes them, as if it had rendered them itself
  try {
    rendered_.set_value(Synthesize(recipe_));
  } catch (...) {
    rendered_.set_exception(std::current_exception());
  }
}

AudioSamples PendingSamples::Take() {
  if (Begin()) return Synthesize(recipe_);
  return result_.get();
}

}  // namespace engine
