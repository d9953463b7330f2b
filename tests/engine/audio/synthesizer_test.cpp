// Tests for the sound recipes and the synthesiser: note names, the rendered length, level and
// loop, the same samples every time, and the WAV bytes the mixer reads.
#include "engine/audio/synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace engine {
namespace {

// Checks note parsing first, then passes small hand-built recipes to Synthesize and reads the
// returned samples back by duration, level, and sound or silence at chosen times. Tone builds a
// single held track for most recipes, and each test alters the fields it cares about. Peak turns
// the loudest sample into a fraction of full scale, so it can be compared with a recipe's level. A
// time in seconds becomes a sample index by multiplying by the sample rate and truncating. The
// last test skips synthesis and reads the bytes EncodeWav makes from four known samples.
TEST(SoundRecipeTest, NotesReadAsPitchAndSteps) {
  struct Case {
    const char* text;
    std::optional<float> hertz;
    int steps;
  };
  const Case notes[] = {
      {"A4", 440.0f, 1},  {"C5", 523.251f, 1}, {"F#4*2", 369.994f, 2}, {"Bb3", 233.082f, 1},
      {"C0", 16.352f, 1}, {"B8", 7902.13f, 1}, {"-", std::nullopt, 1}, {"-*4", std::nullopt, 4},
  };
  for (const Case& c : notes) {
    SCOPED_TRACE(c.text);
    const std::optional<ParsedNote> note = ParseNote(c.text);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->steps, c.steps);
    // A rest parses successfully but carries no frequency, so presence is compared before the
    // value is read.
    ASSERT_EQ(note->frequency.has_value(), c.hertz.has_value());
    if (c.hertz) {
      // The tolerance grows with pitch: about 0.044 Hz at A4 and 0.79 Hz at B8. Neighbouring
      // semitones lie about six percent apart, so a wrong note cannot pass.
      EXPECT_NEAR(*note->frequency, *c.hertz, *c.hertz * 1e-4f);
    }
  }
  // Malformed text gives an empty result, unlike a rest, which gives a note without a frequency.
  // C9 lies one semitone above B8, the highest note accepted above.
  for (const char* bad :
       {"", "H4", "C9", "C", "c5", "C#", "C5*0", "C5*x", "C5*", "C5*257", "C55", "-*-"}) {
    EXPECT_FALSE(ParseNote(bad)) << bad;
  }
}

// The tone is held for `seconds` and then fades for `release`, so Tone(0.2, 0.1) ends 0.3 s after
// its start.
SynthTrack Tone(float seconds, float release) {
  SynthTrack track;
  track.wave = "square";
  track.frequency = 440.0f;
  track.length = seconds;
  track.envelope.release = release;
  return track;
}

// Dividing by the largest int16_t makes a sample of 32767 read as 1.0; no samples at all read as
// 0.
float Peak(const AudioSamples& samples) {
  int16_t loudest = 0;
  for (int16_t s : samples.data) loudest = std::max<int16_t>(loudest, std::abs(s));
  return static_cast<float>(loudest) / 32767.0f;
}

TEST(SynthesizerTest, ASoundLastsUntilItsLastReleaseAndPeaksAtItsLevel) {
  SoundRecipe recipe;
  recipe.peak = 0.5f;
  recipe.tracks = {Tone(0.2f, 0.1f)};
  // The first tone is over at 0.2 + 0.1 = 0.3 s. The second runs from 0.4 s and ends at 0.4 + 0.1
  // + 0.05 = 0.55 s, which leaves a gap around 0.35 s.
  recipe.tracks.push_back(Tone(0.1f, 0.05f));
  recipe.tracks.back().start = 0.4f;
  const AudioSamples samples = Synthesize(recipe);
  EXPECT_EQ(samples.sampleRate, AudioSamples::kSampleRate);
  EXPECT_NEAR(samples.Seconds(), 0.55, 0.001);
  EXPECT_NEAR(Peak(samples), 0.5f, 0.01f);
  // Silent between the two tones, and faded to nothing at the end instead of clicking
  const size_t gap = static_cast<size_t>(0.35 * samples.sampleRate);
  EXPECT_EQ(samples.data[gap], 0);
  EXPECT_EQ(samples.data.back(), 0);
}

TEST(SynthesizerTest, NotesFollowEachOtherAStepApartAndRestsAreSilent) {
  SoundRecipe recipe;
  SynthTrack tune;
  tune.wave = "sine";
  // C5 takes the step at 0.0 s, the rest takes those at 0.1 and 0.2 s, and E5 starts at 0.3 s.
  tune.notes = {"C5", "-*2", "E5"};
  tune.step = 0.1f;
  tune.gate = 0.5f;
  tune.envelope.release = 0.01f;
  recipe.tracks = {tune};
  const AudioSamples samples = Synthesize(recipe);
  // The last note starts after three steps and is held half a step
  EXPECT_NEAR(samples.Seconds(), 0.3 + 0.05 + 0.01, 0.001);
  auto loudestBetween = [&](double from, double to) {
    int16_t loudest = 0;
    for (size_t i = static_cast<size_t>(from * samples.sampleRate);
         i < static_cast<size_t>(to * samples.sampleRate); ++i) {
      loudest = std::max<int16_t>(loudest, std::abs(samples.data[i]));
    }
    return loudest;
  };
  EXPECT_GT(loudestBetween(0.0, 0.05), 1000);
  // C5 is held to 0.05 s and released by 0.06 s, so the whole range of the rest must be exactly
  // zero.
  EXPECT_EQ(loudestBetween(0.1, 0.3), 0);
  EXPECT_GT(loudestBetween(0.3, 0.35), 1000);
}

TEST(SynthesizerTest, AWrappedSoundHasExactlyItsLengthAndItsTailComesRoundToTheStart) {
  SoundRecipe recipe;
  recipe.length = 1.0f;
  recipe.wrap = true;
  SynthTrack late = Tone(0.1f, 0.3f);
  // Held from 0.95 to 1.05 s and released until 1.35 s, the tone wraps round to fill 0 to 0.35 s.
  // So 0.1 s falls in its release and 0.5 s in silence.
  late.start = 0.95f;
  recipe.tracks = {late};
  const AudioSamples samples = Synthesize(recipe);
  // Stops the test on a wrong size, since the lines below index into the data.
  ASSERT_EQ(samples.data.size(), static_cast<size_t>(AudioSamples::kSampleRate));
  // The release that runs past the end sounds at the start
  EXPECT_NE(samples.data[static_cast<size_t>(0.1 * samples.sampleRate)], 0);
  EXPECT_EQ(samples.data[static_cast<size_t>(0.5 * samples.sampleRate)], 0);
}

TEST(SynthesizerTest, EveryWaveSoundsAndTheSameRecipeGivesTheSameSamples) {
  for (const char* wave : {"sine", "square", "triangle", "saw", "noise"}) {
    SCOPED_TRACE(wave);
    SoundRecipe recipe;
    SynthTrack track = Tone(0.2f, 0.05f);
    track.wave = wave;
    track.slide = 0.5f;
    track.vibratoRate = 6.0f;
    track.vibratoDepth = 0.5f;
    track.lowpass = 2000.0f;
    track.lowpassEnd = 500.0f;
    track.highpass = 100.0f;
    recipe.tracks = {track};
    const AudioSamples first = Synthesize(recipe);
    // The level is reached with both filters on, so what they take away does not lower the peak.
    EXPECT_NEAR(Peak(first), recipe.peak, 0.01f);
    // For noise this means its random values must repeat from one call to the next.
    EXPECT_EQ(Synthesize(recipe).data, first.data);
  }
}

TEST(SynthesizerTest, NothingToPlayGivesNoSamples) {
  SoundRecipe empty;
  EXPECT_TRUE(Synthesize(empty).data.empty());
  SoundRecipe rests;
  SynthTrack track;
  // Four steps of rest give an empty result, not four steps of zeros.
  track.notes = {"-*4"};
  rests.tracks = {track};
  EXPECT_TRUE(Synthesize(rests).data.empty());
  SoundRecipe unknownWave;
  unknownWave.tracks = {Tone(0.1f, 0.1f)};
  unknownWave.tracks[0].wave = "kazoo";
  EXPECT_TRUE(Synthesize(unknownWave).data.empty());
}

TEST(SynthesizerTest, ValuesOutOfRangeAreClampedNotTrusted) {
  SoundRecipe recipe;
  recipe.peak = 7.0f;
  SynthTrack track = Tone(1000.0f, 0.1f);
  track.frequency = -3.0f;
  track.volume = 1e9f;
  recipe.tracks = {track};
  const AudioSamples samples = Synthesize(recipe);
  EXPECT_LE(samples.Seconds(), kMaxSoundSeconds + 0.001);
  // A peak of 7 must end up below full scale, however large the track's volume is.
  EXPECT_LT(Peak(samples), 1.0f);

  SoundRecipe echo;
  echo.tracks = {Tone(0.1f, 1e6f)};
  EXPECT_NEAR(Synthesize(echo).Seconds(), 0.1 + kMaxEnvelopeSeconds, 0.001)
      << "the release is cut to its longest";
}

// Rendering costs by the second of every note: past the bound the recipe plays silent
TEST(SynthesizerTest, ARecipeWhoseNotesSoundTooLongPlaysSilent) {
  SoundRecipe recipe;
  SynthTrack track;
  track.envelope.release = kMaxEnvelopeSeconds;
  // Each note sounds for its step and gate, then for its release
  const double noteSeconds = track.step * track.gate + kMaxEnvelopeSeconds;
  // The cast rounds down, so this many notes stay within the bound and one more crosses it.
  const int fits = static_cast<int>(kMaxSoundNoteSeconds / noteSeconds);
  track.notes.assign(fits, "C5");
  recipe.tracks = {track};
  EXPECT_NEAR(NoteSeconds(recipe), fits * noteSeconds, 0.01);
  EXPECT_FALSE(Synthesize(recipe).data.empty());
  recipe.tracks[0].notes.push_back("C5");
  EXPECT_GT(NoteSeconds(recipe), kMaxSoundNoteSeconds);
  EXPECT_TRUE(Synthesize(recipe).data.empty());
}

TEST(SynthesizerTest, AWavFileHasAPcmHeaderAndTheSamplesLittleEndian) {
  AudioSamples samples;
  samples.sampleRate = 22050;
  samples.data = {0, 1, -2, 32767};
  const std::vector<uint8_t> wav = EncodeWav(samples);
  ASSERT_EQ(wav.size(), 44u + 8u);
  auto text = [&](size_t at) { return std::string(wav.begin() + at, wav.begin() + at + 4); };
  // Builds the value from its lowest byte up, so the result does not depend on the byte order of
  // the machine running the test.
  auto number = [&](size_t at, int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) value |= static_cast<uint32_t>(wav[at + i]) << (8 * i);
    return value;
  };
  EXPECT_EQ(text(0), "RIFF");
  // The RIFF size leaves out the first eight bytes: 52 - 8 = 44.
  EXPECT_EQ(number(4, 4), 44u);
  EXPECT_EQ(text(8), "WAVE");
  EXPECT_EQ(text(12), "fmt ");
  EXPECT_EQ(number(20, 2), 1u) << "PCM";
  EXPECT_EQ(number(22, 2), 1u) << "mono";
  EXPECT_EQ(number(24, 4), 22050u);
  // 22050 samples a second at two bytes each.
  EXPECT_EQ(number(28, 4), 44100u) << "bytes a second";
  EXPECT_EQ(number(34, 2), 16u);
  EXPECT_EQ(text(36), "data");
  EXPECT_EQ(number(40, 4), 8u);
  EXPECT_EQ(number(44, 2), 0u);
  // -2 in 16-bit two's complement.
  EXPECT_EQ(number(48, 2), 0xfffeu);
  EXPECT_EQ(number(50, 2), 0x7fffu);
}

}  // namespace
}  // namespace engine
