/*
 * Turns a recipe into samples in stages. Synthesize first refuses a recipe with too many seconds
 * of notes, then lays each track out as voices, sizes one float buffer and lets RenderVoice add
 * each voice into it. Only the finished mix is faded, scaled to the peak and rounded to 16 bits.
 * Values are clamped again here, so a recipe that never went through Check still renders within
 * the limits. EncodeWav is a separate step that packs samples into a file.
 */
#include "engine/audio/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

namespace engine {
namespace {

// Shortest attack and release: a sound that starts or stops at once clicks
constexpr float kMinRamp = 0.002f;
// Faded out at the end of a sound that does not wrap, for the same reason
constexpr float kEndFade = 0.003f;

// One note laid out in time, in seconds and hertz. `held` leaves out the release, which VoiceEnd
// adds; `frequency` is the pitch before slide and vibrato.
struct Voice {
  float start;
  float held;
  float frequency;
};

// Band-limits the jumps of square and saw waves, which would otherwise alias into a harsh buzz
float PolyBlep(float t, float dt) {
  // `t` is the phase from 0 to 1 and `dt` its advance per sample. The correction runs from -1 just
  // after a jump to 0 one sample later, and from 0 up to 1 just before it, so a saw passes through
  // 0 instead of leaping from 1 to -1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

class Noise {
 public:
  // A xorshift state of 0 would stay 0 for ever; the added 1 keeps seed 0 from that.
  explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

float Oscillator(Wave wave, float phase, float dt, float duty, Noise& noise) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(2.0f * std::numbers::pi_v<float> * phase);
    case Wave::Square: {
      // The phase counted from the fall at `duty`: with a duty of 0.25, phase 0.3 gives 0.05. This
      // second jump goes down, so its correction is subtracted.
      const float shifted = std::fmod(phase + 1.0f - duty, 1.0f);
      return (phase < duty ? 1.0f : -1.0f) + PolyBlep(phase, dt) - PolyBlep(shifted, dt);
    }
    case Wave::Triangle:
      return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Wave::Saw:
      return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
    case Wave::Noise:
      // Takes neither phase nor pitch, so slide and vibrato do not change noise; the filters do.
      return noise.Next();
  }
  return 0.0f;
}

// Shared by VoiceEnd and EnvelopeLevel, so that the level reaches 0 just as the voice ends.
float Release(const Envelope& envelope) {
  return std::clamp(envelope.release, kMinRamp, kMaxEnvelopeSeconds);
}

float EnvelopeLevel(const Envelope& envelope, float t, float held) {
  const float attack = std::clamp(envelope.attack, kMinRamp, kMaxEnvelopeSeconds);
  const float decay = std::clamp(envelope.decay, 0.0f, kMaxEnvelopeSeconds);
  const float sustain = std::clamp(envelope.sustain, 0.0f, 1.0f);
  auto beforeRelease = [&](float at) {
    if (at < attack) return at / attack;
    // A decay of 0 never divides here: past the attack, the condition is then false.
    if (at < attack + decay) return 1.0f - (1.0f - sustain) * (at - attack) / decay;
    return sustain;
  };
  if (t < held) return beforeRelease(t);
  // Falls from the level reached when the note let go, not from the sustain: with an attack of 0.1
  // s and a hold of 0.05 s, the release starts at 0.5. A hold of 0 is therefore silent.
  return beforeRelease(held) * std::max(0.0f, 1.0f - (t - held) / Release(envelope));
}

std::vector<Voice> VoicesOf(const SynthTrack& track) {
  const float start = std::clamp(track.start, 0.0f, kMaxSoundSeconds);
  if (track.notes.empty()) {
    return {{start, std::clamp(track.length, 0.0f, kMaxSoundSeconds),
             std::clamp(track.frequency, 1.0f, 20000.0f)}};
  }
  const float step = std::clamp(track.step, 0.001f, 10.0f);
  const float gate = std::clamp(track.gate, 0.0f, 1.0f);
  std::vector<Voice> voices;
  float at = start;
  for (const std::string& text : track.notes) {
    const std::optional<ParsedNote> note = ParseNote(text);
    if (!note) continue;
    const float seconds = static_cast<float>(note->steps) * step;
    // With a step of 0.125 and a gate of 0.8, "E5*2" is held for 0.2 s while the next note starts
    // after 0.25 s. A release of 0.08 s thus overlaps that note, and the two add up.
    if (note->frequency) voices.push_back({at, seconds * gate, *note->frequency});
    at += seconds;
    if (at > kMaxSoundSeconds) break;
  }
  return voices;
}

float VoiceEnd(const SynthTrack& track, const Voice& voice) {
  return voice.start + voice.held + Release(track.envelope);
}

void RenderVoice(const SynthTrack& track, Wave wave, const Voice& voice, uint32_t seed, bool wrap,
                 int sampleRate, std::vector<float>& out) {
  const float rate = static_cast<float>(sampleRate);
  const float seconds = VoiceEnd(track, voice) - voice.start;
  const long long count = static_cast<long long>(seconds * rate);
  const long long first = static_cast<long long>(voice.start * rate);
  const long long size = static_cast<long long>(out.size());
  const float slide = std::clamp(track.slide, 0.01f, 100.0f);
  const float duty = std::clamp(track.duty, 0.01f, 0.99f);
  const float volume = std::clamp(track.volume, 0.0f, 4.0f);
  const float lowpass = std::clamp(track.lowpass, 0.0f, 20000.0f);
  // An end cutoff of 0 means no glide, which also keeps 0 out of the ratio below.
  const float lowpassEnd = track.lowpassEnd > 0.0f ? std::min(track.lowpassEnd, 20000.0f) : lowpass;
  const float highpass = std::clamp(track.highpass, 0.0f, 20000.0f);
  const float highpassCoefficient =
      1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * highpass / rate);
  Noise noise(seed);
  float phase = 0.0f;
  float low = 0.0f;
  float highLow = 0.0f;
  for (long long i = 0; i < count; ++i) {
    long long index = first + i;
    if (index >= size) {
      // In a wrapped loop of 88200 samples, index 90000 lands on 1800; otherwise the rest of the
      // voice is cut. The size test guards the modulo.
      if (!wrap || size == 0) break;
      index %= size;
    }
    const float t = static_cast<float>(i) / rate;
    // Runs over the release too, so slide and cutoff reach their targets as the voice falls
    // silent.
    const float progress = t / seconds;
    float frequency = voice.frequency * std::pow(slide, progress);
    if (track.vibratoDepth != 0.0f) {
      frequency *=
          std::exp2(track.vibratoDepth *
                    std::sin(2.0f * std::numbers::pi_v<float> * track.vibratoRate * t) / 12.0f);
    }
    // At most half a cycle per sample, which also keeps the two ranges of PolyBlep apart.
    const float dt = std::min(frequency / rate, 0.5f);
    float sample = Oscillator(wave, phase, dt, duty, noise);
    // Summed step by step, since the pitch may change with each sample; phase worked out from `t`
    // would jump.
    phase += dt;
    phase -= std::floor(phase);
    if (lowpass > 0.0f) {
      const float cutoff = lowpass * std::pow(lowpassEnd / lowpass, progress);
      low += (1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / rate)) * (sample - low);
      sample = low;
    }
    if (highpass > 0.0f) {
      // Tracks the low part of the signal, which is then taken away to leave the high part.
      highLow += highpassCoefficient * (sample - highLow);
      sample -= highLow;
    }
    out[static_cast<size_t>(index)] +=
        sample * volume * EnvelopeLevel(track.envelope, t, voice.held);
  }
}

}  // namespace

// Must skip the same tracks and use the same voices as Synthesize, or the limit would not match
// the work done. The recipe's own length does not lower the sum.
double NoteSeconds(const SoundRecipe& recipe) {
  double seconds = 0.0;
  for (const SynthTrack& track : recipe.tracks) {
    if (!WaveFromName(track.wave)) continue;
    for (const Voice& voice : VoicesOf(track)) seconds += VoiceEnd(track, voice) - voice.start;
  }
  return seconds;
}

AudioSamples Synthesize(const SoundRecipe& recipe, int sampleRate) {
  AudioSamples result;
  result.sampleRate = sampleRate;
  if (NoteSeconds(recipe) > kMaxSoundNoteSeconds) return result;
  std::vector<std::vector<Voice>> voices;
  float end = 0.0f;
  for (const SynthTrack& track : recipe.tracks) {
    // Tracks with an unknown wave get an entry too, so that voices[t] belongs to tracks[t].
    voices.push_back(VoicesOf(track));
    for (const Voice& voice : voices.back()) end = std::max(end, VoiceEnd(track, voice));
  }
  if (recipe.length > 0.0f) end = recipe.length;
  end = std::min(end, kMaxSoundSeconds);
  std::vector<float> mix(static_cast<size_t>(end * static_cast<float>(sampleRate)), 0.0f);
  for (size_t t = 0; t < recipe.tracks.size(); ++t) {
    const std::optional<Wave> wave = WaveFromName(recipe.tracks[t].wave);
    if (!wave) continue;
    for (size_t v = 0; v < voices[t].size(); ++v) {
      // Each voice gets a seed from its place, so noise repeats between runs yet differs between
      // notes: the first voices of tracks 0 and 1 get 1 and 7920.
      RenderVoice(recipe.tracks[t], *wave, voices[t][v], static_cast<uint32_t>(t * 7919 + v + 1),
                  recipe.wrap, sampleRate, mix);
    }
  }
  float loudest = 0.0f;
  for (float sample : mix) loudest = std::max(loudest, std::fabs(sample));
  // Also reached with an empty mix; past this line the division by `loudest` is sound.
  if (loudest <= 1e-6f) return result;
  if (!recipe.wrap) {
    const size_t fade = std::min(mix.size(), static_cast<size_t>(kEndFade * sampleRate));
    for (size_t i = 0; i < fade; ++i) {
      // The last sample is multiplied by 0 and earlier ones by more, over 132 samples at 44100 Hz.
      mix[mix.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
  }
  // A loudest sample of 2 and a peak of 0.8 give 0.4. Quiet mixes are raised likewise, so track
  // volumes only set the balance between tracks.
  const float gain = std::clamp(recipe.peak, 0.01f, 0.99f) / loudest;
  result.data.reserve(mix.size());
  for (float sample : mix) {
    const float scaled = std::clamp(sample * gain, -1.0f, 1.0f);
    result.data.push_back(static_cast<int16_t>(std::lround(scaled * 32767.0f)));
  }
  return result;
}

std::vector<uint8_t> EncodeWav(const AudioSamples& samples) {
  constexpr size_t kHeaderBytes = 44;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.data.size() * 2);
  const uint32_t rate = static_cast<uint32_t>(samples.sampleRate);
  std::vector<uint8_t> bytes(kHeaderBytes + dataBytes);
  size_t at = 0;
  // WAV numbers are little-endian whatever the machine: 44100 (0xAC44) is written as 44 AC 00 00.
  auto put = [&](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at++] = static_cast<uint8_t>(value >> (8 * i));
  };
  auto tag = [&](std::string_view text) {
    for (char c : text) bytes[at++] = static_cast<uint8_t>(c);
  };
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 bytes of header, plus the
  // samples.
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // one channel
  put(rate, 4);
  // Bytes per second, then bytes per sample frame and bits per sample.
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  for (int16_t sample : samples.data) put(static_cast<uint16_t>(sample), 2);
  return bytes;
}

}  // namespace engine
