/*
 * Reads wave and note names and checks a recipe's values as it is loaded. Each Check runs from
 * Reflect once the fields are filled, and a number out of range is reported and replaced there.
 * Wave names and notes are reported but left in place; the synthesiser parses them again with the
 * same two functions and skips what they reject. The recipe's check comes last and adds up the
 * seconds of all its tracks.
 */
#include "engine/audio/sound_recipe.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/audio/synthesizer.h"
#include "engine/scene/field_reader.h"

namespace engine {
namespace {

constexpr int kMaxNoteSteps = 256;

// A value out of its range is reported and keeps its default, as a value of the wrong kind does
void CheckRange(const FieldReader& reader, std::string_view field, float& value, float fallback,
                float low, float high) {
  if (value < low || value > high) {
    reader.Fail(reader.Path(field), fmt::format("expected {} to {}, got {}", low, high, value));
    value = fallback;
  }
}

}  // namespace

// The match is exact, case included. An empty result makes the check report the track, and
// NoteSeconds and Synthesize pass over it.
std::optional<Wave> WaveFromName(std::string_view name) {
  if (name == "sine") return Wave::Sine;
  if (name == "square") return Wave::Square;
  if (name == "triangle") return Wave::Triangle;
  if (name == "saw") return Wave::Saw;
  if (name == "noise") return Wave::Noise;
  return std::nullopt;
}

// "F#4*2" gives 2 steps and leaves "F#4": F is 5, the sharp makes 6, and 12 * (4 + 1) + 6 is MIDI
// note 66, three semitones below A4 (69), so about 370 Hz.
std::optional<ParsedNote> ParseNote(std::string_view text) {
  ParsedNote note;
  if (const size_t star = text.find('*'); star != std::string_view::npos) {
    const std::string_view count = text.substr(star + 1);
    auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), note.steps);
    // The whole count must be a number: "C5*" and "C5*2x" fail here, and so does "C5*-1", which
    // from_chars itself would accept.
    if (error != std::errc() || end != count.data() + count.size() || note.steps < 1 ||
        note.steps > kMaxNoteSteps) {
      return std::nullopt;
    }
    text = text.substr(0, star);
  }
  // Tested after the count is taken off, so "-*4" is a rest of four steps.
  if (text == "-") return note;
  // Semitones of C D E F G A B above C
  constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7};
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return std::nullopt;
  int semitone = kLetters[text[0] - 'A'];
  size_t at = 1;
  // A semitone may leave the octave: "Cb4" becomes note 59, the same as "B3".
  if (text[at] == '#' || text[at] == 'b') semitone += text[at++] == '#' ? 1 : -1;
  // Exactly one digit must remain; the size is compared first, so "C#" never reads past its end.
  if (at + 1 != text.size() || text[at] < '0' || text[at] > '8') return std::nullopt;
  const int midi = 12 * (text[at] - '0' + 1) + semitone;
  note.frequency = 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
  return note;
}

void SynthTrack::Check(const FieldReader& reader) {
  if (!WaveFromName(wave)) {
    reader.Fail(reader.Path("wave"),
                fmt::format("unknown wave '{}' (sine, square, triangle, saw, noise)", wave));
  }
  const SynthTrack defaults;
  CheckRange(reader, "volume", volume, defaults.volume, 0.0f, 4.0f);
  CheckRange(reader, "start", start, defaults.start, 0.0f, kMaxSoundSeconds);
  CheckRange(reader, "step", step, defaults.step, 0.001f, 10.0f);
  CheckRange(reader, "gate", gate, defaults.gate, 0.0f, 1.0f);
  CheckRange(reader, "frequency", frequency, defaults.frequency, 1.0f, 20000.0f);
  CheckRange(reader, "length", length, defaults.length, 0.0f, kMaxSoundSeconds);
  CheckRange(reader, "slide", slide, defaults.slide, 0.01f, 100.0f);
  CheckRange(reader, "duty", duty, defaults.duty, 0.01f, 0.99f);
  CheckRange(reader, "lowpass", lowpass, defaults.lowpass, 0.0f, 20000.0f);
  CheckRange(reader, "lowpassEnd", lowpassEnd, defaults.lowpassEnd, 0.0f, 20000.0f);
  CheckRange(reader, "highpass", highpass, defaults.highpass, 0.0f, 20000.0f);
  CheckRange(reader, "envelope.attack", envelope.attack, defaults.envelope.attack, 0.0f,
             kMaxEnvelopeSeconds);
  CheckRange(reader, "envelope.decay", envelope.decay, defaults.envelope.decay, 0.0f,
             kMaxEnvelopeSeconds);
  CheckRange(reader, "envelope.sustain", envelope.sustain, defaults.envelope.sustain, 0.0f, 1.0f);
  CheckRange(reader, "envelope.release", envelope.release, defaults.envelope.release, 0.0f,
             kMaxEnvelopeSeconds);
  // Follows the tune as VoicesOf does, with the step already corrected above: a note that cannot
  // be read takes no time. 500 notes of 0.125 s reach 62.5 s and are reported.
  double end = start;
  for (size_t i = 0; i < notes.size(); ++i) {
    const std::optional<ParsedNote> note = ParseNote(notes[i]);
    if (!note) {
      reader.Fail(
          reader.Path(fmt::format("notes[{}]", i)),
          fmt::format("expected a note such as \"C5\", \"F#4*2\" or \"-\", got \"{}\"", notes[i]));
      continue;
    }
    end += note->steps * static_cast<double>(step);
  }
  if (end > kMaxSoundSeconds) {
    reader.Fail(reader.Path("notes"),
                fmt::format("they run to {:.1f} s, past the {} s a sound may last: the notes that "
                            "start after it are cut",
                            end, kMaxSoundSeconds));
  }
}

void SoundRecipe::Check(const FieldReader& reader) {
  const SoundRecipe defaults;
  CheckRange(reader, "peak", peak, defaults.peak, 0.01f, 0.99f);
  CheckRange(reader, "length", length, defaults.length, 0.0f, kMaxSoundSeconds);
  // Only reported: the tracks stay as they are, and Synthesize makes the same test and returns no
  // samples.
  if (const double seconds = NoteSeconds(*this); seconds > kMaxSoundNoteSeconds) {
    reader.Fail(reader.Path("tracks"),
                fmt::format("the notes sound for {:.0f} s in all, more than the {} s a recipe may "
                            "render: it plays silent",
                            seconds, kMaxSoundNoteSeconds));
  }
}

}  // namespace engine
