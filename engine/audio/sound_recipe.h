// A sound written as notes for the synthesiser. The game's cues are made from these instead of
// recorded files: nothing has to be downloaded, the browser build needs no extra tool, and a cue
// is tuned in a text editor. The fields are read like any content, so a bad one is reported with
// its file, asset and field.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class FieldReader;

// The longest sound a recipe may make, so that no file can fill the memory
inline constexpr float kMaxSoundSeconds = 60.0f;
// The most seconds a recipe's notes may sound, added over every note of every track from its start
// to the end of its release: what rendering costs (about a millisecond a second; the game's music
// is 33), so that no file can hold up the boot
inline constexpr float kMaxSoundNoteSeconds = 300.0f;
// The longest attack, decay or release
inline constexpr float kMaxEnvelopeSeconds = 10.0f;

// Seconds; the sustain is a level from 0 to 1 held until the note lets go
struct Envelope {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.6f;
  float release = 0.08f;

  template <class V>
  void Reflect(V& v) {
    v("attack", attack);
    v("decay", decay);
    v("sustain", sustain);
    v("release", release);
  }
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One voice of a recipe: a tune of notes a step apart, or a single tone of `frequency`
struct SynthTrack {
  // sine, square, triangle, saw or noise
  std::string wave = "sine";
  float volume = 1.0f;
  // Seconds from the start of the sound to the first note
  float start = 0.0f;
  // "C5", "F#4", "Bb3"; "E5*2" lasts two steps; "-" is a rest ("-*4" four)
  std::vector<std::string> notes;
  float step = 0.125f;
  // Part of a note's time it is held before its release
  float gate = 0.8f;
  // Without notes: one tone of this many hertz, held for `length` seconds
  float frequency = 440.0f;
  float length = 0.1f;
  // Pitch ratio each note glides to by its end: 0.5 falls an octave, 2 rises one
  float slide = 1.0f;
  // Square waves: the part of a cycle that is high
  float duty = 0.5f;
  // Hertz and semitones of a pitch wobble
  float vibratoRate = 0.0f;
  float vibratoDepth = 0.0f;
  // One-pole filters in hertz, 0 for none; the low-pass cutoff glides to lowpassEnd over a note
  float lowpass = 0.0f;
  float lowpassEnd = 0.0f;
  float highpass = 0.0f;
  Envelope envelope;

  template <class V>
  void Reflect(V& v) {
    v("wave", wave);
    v("volume", volume);
    v("start", start);
    v("notes", notes);
    v("step", step);
    v("gate", gate);
    v("frequency", frequency);
    v("length", length);
    v("slide", slide);
    v("duty", duty);
    v("vibratoRate", vibratoRate);
    v("vibratoDepth", vibratoDepth);
    v("lowpass", lowpass);
    v("lowpassEnd", lowpassEnd);
    v("highpass", highpass);
    v("envelope", envelope);
    if constexpr (std::is_same_v<V, FieldReader>) Check(v);
  }

  // Reports a wave or note the synthesiser cannot play, which is skipped, notes that run past
  // kMaxSoundSeconds, which are cut there, and values out of their range, which keep their default
  void Check(const FieldReader& reader);
};

struct SoundRecipe {
  std::vector<SynthTrack> tracks;
  // The loudest sample is scaled to this level, below full scale so nothing clips
  float peak = 0.8f;
  // Seconds; 0 ends the sound with its last release
  float length = 0.0f;
  // Sounds past `length` wrap round to the start, so a loop has no gap and no click
  bool wrap = false;

  template <class V>
  void Reflect(V& v) {
    v("tracks", tracks);
    v("peak", peak);
    v("length", length);
    v("wrap", wrap);
    if constexpr (std::is_same_v<V, FieldReader>) Check(v);
  }

  // As a track's, and reports a recipe whose notes sound for longer than kMaxSoundNoteSeconds,
  // which plays silent
  void Check(const FieldReader& reader);
};

std::optional<Wave> WaveFromName(std::string_view name);

// A note of a track's tune: its pitch in hertz (none for a rest) and its length in steps
struct ParsedNote {
  std::optional<float> frequency;
  int steps = 1;
};
std::optional<ParsedNote> ParseNote(std::string_view text);

}  // namespace engine
