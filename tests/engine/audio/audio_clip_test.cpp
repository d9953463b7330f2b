// Tests for sound recipes in content: a bad wave, note or level is reported with the file, the
// asset and the field, and the clip still loads.
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/world.h"

namespace engine {
namespace {

TEST(AudioClipContentTest, BadRecipeFieldsAreReportedWithTheirFileAssetAndField) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("BadBeep-" + std::to_string(::getpid()) + ".json");
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded. The process id in its name keeps runs side by side apart.
  std::ofstream(file) << R"({"asset": "AudioClip", "fields": {"synth": {
      "peak": 1.5,
      "tracks": [
        {"wave": "sine", "notes": ["C5"]},
        {"wave": "kazoo", "notes": ["C5", "H2", "E5*0"], "gate": 2, "envelope": {"attack": -1}},
        {"wav": "sine"}
      ]}}})";
  World world;
  LogCapture log;
  auto* clip = dynamic_cast<AudioClip*>(world.resources().LoadContentFile(file));
  // Removed before the first assertion, so that a failure leaves no file behind.
  std::filesystem::remove(file);
  ASSERT_NE(clip, nullptr);
  const std::string where = file.string() + ": " + file.stem().string() + ": AudioClip.synth.";
  for (const char* field :
       {"tracks[1].wave: unknown wave 'kazoo'", "tracks[1].notes[1]: expected a note",
        "tracks[1].notes[2]: expected a note", "tracks[1].gate: expected 0 to 1, got 2",
        "tracks[1].envelope.attack: expected 0 to 10, got -1", "tracks[2].wav: not a known field",
        "peak: expected 0.01 to 0.99, got 1.5"}) {
    EXPECT_TRUE(log.Contains(LogLevel::Error, where + field)) << field;
  }
  // One error for each field listed above and none for the first track, which is valid.
  EXPECT_EQ(log.Count(LogLevel::Error), 7);
  // A value out of range is not used: it keeps its default
  const SoundRecipe recipeDefaults;
  const SynthTrack trackDefaults;
  EXPECT_EQ(clip->synth.peak, recipeDefaults.peak);
  EXPECT_EQ(clip->synth.tracks[1].gate, trackDefaults.gate);
  EXPECT_EQ(clip->synth.tracks[1].envelope.attack, trackDefaults.envelope.attack);
  // What can play, plays: the first track's note
  EXPECT_GT(clip->Length(), 0.0);
}

// Each would hold up the boot for seconds if the synthesiser rendered it as written
TEST(AudioClipContentTest, RecipesBeyondTheirLengthOrWorkAreReportedAndBounded) {
  struct Case {
    const char* name;
    const char* track;
    std::vector<std::string> errors;
    // Seconds the clip then lasts: 0 when it plays silent
    double seconds;
  };
  const std::string manyNotes = [] {
    std::string notes = "\"C5\"";
    // The first note stands before the loop, so no comma is left at either end.
    for (int i = 1; i < 100000; ++i) notes += ",\"C5\"";
    return notes;
  }();
  // The notes come to 12500 s, 0.125 s each, and those starting before 60 s are kept. The release
  // is out of range and so adds a second error.
  const std::string notes100k =
      R"({"notes": [)" + manyNotes + R"(], "envelope": {"release": 1e6}})";
  // A quoted note and its comma take 5 characters, so 40 of them less the last comma are 199. The
  // release of 10 s is at its limit and is accepted, but 40 notes of 10.1 s each sound for 404 s,
  // over the 300 s allowed.
  const std::string echoes =
      R"({"notes": [)" + manyNotes.substr(0, 40 * 5 - 1) + R"(], "envelope": {"release": 10}})";
  // The track pointers refer to the strings above, which must outlive this array.
  const Case cases[] = {
      {"LongRelease",
       notes100k.c_str(),
       {"tracks[0].envelope.release: expected 0 to 10, got 1000000",
        "tracks[0].notes: they run to 12500.0 s, past the 60 s a sound may last: the notes that "
        "start after it are cut"},
       kMaxSoundSeconds},
      {"LongEchoes",
       echoes.c_str(),
       {"tracks: the notes sound for 404 s in all, more than the 300 s a recipe may render: it "
        "plays silent"},
       0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        (std::string(c.name) + "-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"({"asset": "AudioClip", "fields": {"synth": {"tracks": [)" << c.track
                        << "]}}}";
    // A new world and log for each case, so the error count covers this file alone.
    World world;
    LogCapture log;
    auto* clip = dynamic_cast<AudioClip*>(world.resources().LoadContentFile(file));
    std::filesystem::remove(file);
    ASSERT_NE(clip, nullptr);
    const std::string where = file.string() + ": " + file.stem().string() + ": AudioClip.synth.";
    for (const std::string& error : c.errors) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, where + error)) << error;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), static_cast<int>(c.errors.size()));
    // Holds for both cases: the release of 1e6 was not used, and the other is exactly at the
    // limit.
    EXPECT_LE(clip->synth.tracks[0].envelope.release, kMaxEnvelopeSeconds);
    EXPECT_NEAR(clip->Length(), c.seconds, 0.01);
  }
}

}  // namespace
}  // namespace engine
