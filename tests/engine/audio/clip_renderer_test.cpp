// Tests for rendering clips ahead of their first play: whenever a queued clip is asked for (before
// the worker began, while it renders, after it is gone) it gives the samples the synthesiser
// gives, so a sound is never skipped for not being ready, and a clip that goes while queued
// breaks nothing.
#include "engine/audio/clip_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synthesizer.h"
#include "engine/base/log.h"

namespace engine {
namespace {

// A tone of `seconds`; a long one keeps the worker busy for tens of milliseconds
std::unique_ptr<AudioClip> ToneClip(float seconds, float frequency) {
  auto clip = std::make_unique<AudioClip>();
  clip->SetName("Tone");
  SynthTrack tone;
  tone.wave = "saw";
  tone.frequency = frequency;
  tone.length = seconds;
  tone.lowpass = 2000.0f;
  clip->synth.tracks = {tone};
  return clip;
}

TEST(ClipRendererTest, AQueuedClipGivesItsSamplesWheneverItIsAskedFor) {
  struct Case {
    const char* when;
    // Frames ended between queueing and asking: from the second the worker renders
    int frames;
    // The renderer is gone before the clip is asked for
    bool rendererGone;
  };
  const Case cases[] = {
      {"in the frame that queued it", 0, false},
      {"in the frame after", 1, false},
      {"as the worker begins, the long clip before it under way", 2, false},
      {"with the renderer gone before it reached the clip", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    auto renderer = std::make_unique<ClipRenderer>();
    std::unique_ptr<AudioClip> longer = ToneClip(20.0f, 110.0f);
    std::unique_ptr<AudioClip> shorter = ToneClip(0.5f, 440.0f);
    renderer->Queue(*longer);
    renderer->Queue(*shorter);
    for (int i = 0; i < c.frames; ++i) renderer->EndFrame();
    if (c.rendererGone) renderer.reset();
    EXPECT_EQ(shorter->Samples().data, Synthesize(shorter->synth).data);
    EXPECT_EQ(longer->Samples().data, Synthesize(longer->synth).data);
    EXPECT_GT(longer->Length(), 20.0);
  }
}

TEST(ClipRendererTest, AClipGoneWhileQueuedIsLeftOutAndTheNextStillRenders) {
  ClipRenderer renderer;
  std::unique_ptr<AudioClip> gone = ToneClip(20.0f, 110.0f);
  std::unique_ptr<AudioClip> goneLater = ToneClip(20.0f, 220.0f);
  std::unique_ptr<AudioClip> kept = ToneClip(0.5f, 440.0f);
  renderer.Queue(*gone);
  renderer.Queue(*goneLater);
  renderer.Queue(*kept);
  gone.reset();
  renderer.EndFrame();
  renderer.EndFrame();
  goneLater.reset();
  EXPECT_EQ(kept->Samples().data, Synthesize(kept->synth).data);
}

TEST(ClipRendererTest, AClipIsRenderedOnceWhetherQueuedAgainOrAfterItsFirstPlay) {
  ClipRenderer renderer;
  std::unique_ptr<AudioClip> clip = ToneClip(0.5f, 440.0f);
  renderer.Queue(*clip);
  renderer.Queue(*clip);
  const AudioSamples* samples = &clip->Samples();
  renderer.Queue(*clip);
  renderer.EndFrame();
  renderer.EndFrame();
  EXPECT_EQ(&clip->Samples(), samples);
  EXPECT_EQ(clip->Samples().data, Synthesize(clip->synth).data);
}

TEST(ClipRendererTest, AQueuedClipThatMakesNoSoundSaysSoOnceWhenPlayed) {
  ClipRenderer renderer;
  AudioClip silent;
  silent.SetName("Silent");
  LogCapture log;
  renderer.Queue(silent);
  renderer.EndFrame();
  renderer.EndFrame();
  EXPECT_TRUE(silent.Samples().data.empty());
  EXPECT_EQ(silent.Length(), 0.0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioClip 'Silent' makes no sound"));
}

}  // namespace
}  // namespace engine
