/*
 * Renders a clip's samples on first request, or takes them from the worker they were queued on,
 * and keeps them for later calls.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/pending_samples.h"
#include "engine/base/log.h"

namespace engine {

AudioClip::~AudioClip() {
  if (pending_) pending_->Abandon();
}

const AudioSamples& AudioClip::Samples() {
  if (rendered_) return samples_;
  // Set for silent clips too, so their warning is not repeated.
  rendered_ = true;
  samples_ = pending_ ? pending_->Take() : Synthesize(synth);
  pending_.reset();
  if (samples_.data.empty())
    Log::Warning("AudioClip '" + name() + "' makes no sound; it plays silent");
  return samples_;
}

}  // namespace engine
