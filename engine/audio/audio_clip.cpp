/*
 * Renders the clip's recipe on first request and keeps the result, even an empty one, for later
 * calls.
 */
#include "engine/audio/audio_clip.h"

#include "engine/base/log.h"

namespace engine {

const AudioSamples& AudioClip::Samples() {
  if (rendered_) return samples_;
  rendered_ = true;
  samples_ = Synthesize(synth);
  if (samples_.data.empty())
    Log::Warning("AudioClip '" + name() + "' makes no sound; it plays silent");
  return samples_;
}

}  // namespace engine
