/*
 * Turns the text of a recipe into values the synthesiser can use, and reports fields outside their
 * ranges. Reflect calls the Check methods once the fields are filled, and only when its visitor is
 * a FieldReader. They use the same WaveFromName and ParseNote as rendering does, so what is
 * reported as unreadable is also what rendering leaves out. Checking changes no field, so the
 * synthesiser has to cope with a bad value itself.
 */
#include "engine/audio/sound_recipe.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/scene/field_reader.h"

namespace engine {
namespace {

constexpr int kMaxNoteSteps = 256;

void CheckRange(const FieldReader& reader, std::string_view field, float value, float low,
                float high) {
  if (value < low || value > high) {
    reader.Fail(reader.Path(field), fmt::format("expected {} to {}, got {}", low, high, value));
  }
}

}  // namespace

std::optional<Wave> WaveFromName(std::string_view name) {
  if (name == "sine") return Wave::Sine;
  if (name == "square") return Wave::Square;
  if (name == "triangle") return Wave::Triangle;
  if (name == "saw") return Wave::Saw;
  if (name == "noise") return Wave::Noise;
  return std::nullopt;
}

std::optional<ParsedNote> ParseNote(std::string_view text) {
  ParsedNote note;
  // The count comes off first so that a rest can carry one too: "-*4" leaves "-" with 4 steps.
  if (const size_t star = text.find('*'); star != std::string_view::npos) {
    const std::string_view count = text.substr(star + 1);
    auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), note.steps);
    // from_chars stops at the first character it cannot use, so the end must match too: "C5*2x" is
    // refused, as is "C5*".
    if (error != std::errc() || end != count.data() + count.size() || note.steps < 1 ||
        note.steps > kMaxNoteSteps) {
      return std::nullopt;
    }
    text = text.substr(0, star);
  }
  if (text == "-") return note;
  // Semitones of C D E F G A B above C
  constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7};
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return std::nullopt;
  int semitone = kLetters[text[0] - 'A'];
  size_t at = 1;
  // A flat may go below the octave's C: "Cb4" gives semitone -1 and so 59, the same pitch as "B3".
  if (text[at] == '#' || text[at] == 'b') semitone += text[at++] == '#' ? 1 : -1;
  // Just the octave digit may be left. The size is tested first, so "C#" is refused before text[2]
  // is read.
  if (at + 1 != text.size() || text[at] < '0' || text[at] > '8') return std::nullopt;
  const int midi = 12 * (text[at] - '0' + 1) + semitone;
  // Number 69 is A4 at 440 Hz. "F#4" is 12 * 5 + 6 = 66, three semitones lower, about 370 Hz.
  note.frequency = 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
  return note;
}

void SynthTrack::Check(const FieldReader& reader) const {
  if (!WaveFromName(wave)) {
    reader.Fail(reader.Path("wave"),
                fmt::format("unknown wave '{}' (sine, square, triangle, saw, noise)", wave));
  }
  // VoicesOf skips a bad note without moving time on, so the notes after it would play earlier.
  for (size_t i = 0; i < notes.size(); ++i) {
    if (!ParseNote(notes[i])) {
      reader.Fail(
          reader.Path(fmt::format("notes[{}]", i)),
          fmt::format("expected a note such as \"C5\", \"F#4*2\" or \"-\", got \"{}\"", notes[i]));
    }
  }
  CheckRange(reader, "volume", volume, 0.0f, 4.0f);
  CheckRange(reader, "start", start, 0.0f, kMaxSoundSeconds);
  CheckRange(reader, "step", step, 0.001f, 10.0f);
  CheckRange(reader, "gate", gate, 0.0f, 1.0f);
  CheckRange(reader, "frequency", frequency, 1.0f, 20000.0f);
  CheckRange(reader, "length", length, 0.0f, kMaxSoundSeconds);
  CheckRange(reader, "slide", slide, 0.01f, 100.0f);
  CheckRange(reader, "duty", duty, 0.01f, 0.99f);
  CheckRange(reader, "lowpass", lowpass, 0.0f, 20000.0f);
  CheckRange(reader, "lowpassEnd", lowpassEnd, 0.0f, 20000.0f);
  CheckRange(reader, "highpass", highpass, 0.0f, 20000.0f);
  CheckRange(reader, "envelope.sustain", envelope.sustain, 0.0f, 1.0f);
  for (float seconds : {envelope.attack, envelope.decay, envelope.release}) {
    if (seconds < 0.0f || seconds > 10.0f) {
      reader.Fail(reader.Path("envelope"),
                  fmt::format("expected attack, decay and release of 0 to 10 s, got {}", seconds));
      // The three times share one path, so a single report is enough.
      break;
    }
  }
}

void SoundRecipe::Check(const FieldReader& reader) const {
  CheckRange(reader, "peak", peak, 0.01f, 0.99f);
  CheckRange(reader, "length", length, 0.0f, kMaxSoundSeconds);
}

}  // namespace engine
