// Tests for sound recipes in content: a bad wave, note or level is reported with the file, the
// asset and the field, and the clip still loads.
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/log.h"
#include "engine/world.h"

namespace engine {
namespace {

TEST(AudioClipContentTest, BadRecipeFieldsAreReportedWithTheirFileAssetAndField) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("BadBeep-" + std::to_string(::getpid()) + ".json");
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
  std::filesystem::remove(file);
  ASSERT_NE(clip, nullptr);
  const std::string where = file.string() + ": " + file.stem().string() + ": AudioClip.synth.";
  for (const char* field :
       {"tracks[1].wave: unknown wave 'kazoo'", "tracks[1].notes[1]: expected a note",
        "tracks[1].notes[2]: expected a note", "tracks[1].gate: expected 0 to 1, got 2",
        "tracks[1].envelope: expected attack, decay and release of 0 to 10 s, got -1",
        "tracks[2].wav: not a known field", "peak: expected 0.01 to 0.99, got 1.5"}) {
    EXPECT_TRUE(log.Contains(LogLevel::Error, where + field)) << field;
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 7);
  // What can play, plays: the first track's note
  EXPECT_GT(clip->Length(), 0.0);
}

}  // namespace
}  // namespace engine
