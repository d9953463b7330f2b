// Renders sound recipes to 16-bit samples, and samples to the bytes of a WAV file for the mixer
// and for listening to a recipe outside the game.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/sound_recipe.h"

namespace engine {

// One channel of 16-bit samples
struct AudioSamples {
  static constexpr int kSampleRate = 44100;

  int sampleRate = kSampleRate;
  std::vector<int16_t> data;

  double Seconds() const { return static_cast<double>(data.size()) / sampleRate; }
};

// The same recipe always gives the same samples (the noise is seeded); empty when it makes no
// sound, or its notes sound for longer than kMaxSoundNoteSeconds. Values out of their documented
// range are clamped into it.
AudioSamples Synthesize(const SoundRecipe& recipe, int sampleRate = AudioSamples::kSampleRate);

// Seconds of notes the recipe renders, added over its tracks, each note from its start to the end
// of its release
double NoteSeconds(const SoundRecipe& recipe);

// A complete mono PCM WAV file
std::vector<uint8_t> EncodeWav(const AudioSamples& samples);

}  // namespace engine
