// Tests for the audio system and sources: what plays is recorded, a sound plays for its clip's
// length, music keeps to one loop, a sound beyond the voices is dropped, the master volume and mute
// reach what is heard, sources stop with their objects, and the sound card opens through SDL or
// fails once, quietly.
#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/world.h"

namespace engine {
namespace {

constexpr float kAudioStep = 1.0f / 60.0f;

// A clip of a tone of `seconds`, found by `name`
AudioClip& AddClip(World& world, const std::string& name, float seconds) {
  auto clip = std::make_unique<AudioClip>();
  clip->SetName(name);
  SynthTrack tone;
  tone.length = seconds;
  // Kept short so that the clip ends very close to `seconds`.
  tone.envelope.release = 0.002f;
  clip->synth.tracks = {tone};
  // Taken before the clip is handed over; the clip stays at its address, now owned by the world's
  // resources.
  AudioClip& added = *clip;
  world.resources().Add(std::move(clip));
  return added;
}

class AudioSystemTest : public ::testing::Test {
 protected:
  void StepFor(double seconds) {
    // Rounded, because dividing by a float step may fall just short of a whole number: 0.45 s must
    // be 27 frames, not 26.
    for (long i = std::lround(seconds / kAudioStep); i > 0; --i) world_.Step(kAudioStep);
  }

  // Declared first, since the two members below are set up from it in this order.
  World world_;
  AudioSystem& audio_ = world_.audio();
  AudioClip& beep_ = AddClip(world_, "Beep", 0.5f);
};

TEST_F(AudioSystemTest, ASoundPlaysForItsClipsLengthAndIsRecorded) {
  StepFor(1.0);
  const AudioSystem::VoiceId voice = audio_.Play(beep_, 0.7f, false, "Tester");
  ASSERT_NE(voice, 0u);
  EXPECT_TRUE(audio_.IsPlaying(voice));
  // The clip lasts 0.5 s: still on at 0.45 s, over at 0.55 s.
  StepFor(0.45);
  EXPECT_TRUE(audio_.IsPlaying(voice));
  StepFor(0.1);
  EXPECT_FALSE(audio_.IsPlaying(voice));

  ASSERT_EQ(audio_.Played().size(), 1u);
  const PlayedSound& played = audio_.Played().front();
  EXPECT_EQ(played.clip, "Beep");
  EXPECT_EQ(played.source, "Tester");
  EXPECT_FALSE(played.loop);
  EXPECT_FALSE(played.music);
  EXPECT_FLOAT_EQ(played.volume, 0.7f);
  EXPECT_FLOAT_EQ(played.heard, 0.7f);
  EXPECT_NEAR(played.time, 1.0, 1e-6);
  EXPECT_FALSE(audio_.HasDevice()) << "a headless world opens no sound card";
}

// Prepared clips render beside the game from the frame after; one played before it is ready
// waits for it (or renders at once) and plays whole, never skipped
TEST_F(AudioSystemTest, APreparedClipPlaysWholeHoweverSoonItIsPlayed) {
  AudioClip& tune = AddClip(world_, "Tune", 3.0f);
  AudioClip& later = AddClip(world_, "Later", 1.0f);
  audio_.Prepare(beep_);
  audio_.Prepare(tune);
  audio_.Prepare(later);
  EXPECT_NE(audio_.Play(beep_, 1.0f, false, "Tester"), 0u) << "in the frame it was prepared in";
  // Two frames let the work on prepared clips begin, without any promise that it is finished when
  // Later is played.
  StepFor(2 * kAudioStep);
  const AudioSystem::VoiceId voice = audio_.Play(later, 1.0f, false, "Tester");
  audio_.PlayMusic(tune, 1.0f, "Tester");
  EXPECT_EQ(audio_.Music(), &tune);
  ASSERT_EQ(audio_.Played().size(), 3u);
  EXPECT_EQ(audio_.Played()[1].clip, "Later");
  EXPECT_EQ(audio_.Played()[2].clip, "Tune");
  // The second counts from the Play call: on at 0.95 s, over at 1.05 s, with no time lost to
  // rendering.
  StepFor(0.95);
  EXPECT_TRUE(audio_.IsPlaying(voice)) << "for the clip's whole second";
  StepFor(0.1);
  EXPECT_FALSE(audio_.IsPlaying(voice));
}

TEST_F(AudioSystemTest, ALoopPlaysUntilStoppedAndAStoppedSoundIsOver) {
  const AudioSystem::VoiceId loop = audio_.Play(beep_, 1.0f, true, "Tester");
  const AudioSystem::VoiceId once = audio_.Play(beep_, 1.0f, false, "Tester");
  StepFor(2.0);
  EXPECT_TRUE(audio_.IsPlaying(loop));
  audio_.Stop(loop);
  // This one ended by itself after half a second; stopping an ended sound is allowed.
  audio_.Stop(once);
  EXPECT_FALSE(audio_.IsPlaying(loop));
  // 0 is the id Play returns when it plays nothing, so it must not count as playing.
  EXPECT_FALSE(audio_.IsPlaying(0));
  EXPECT_TRUE(audio_.Played().front().loop);
}

// What is heard is worked out when the sound starts: 0.8 at a master of 0.5 gives 0.4, and muted
// gives 0. Later changes leave the record as it was, and the volume asked for is kept beside it.
TEST_F(AudioSystemTest, TheMasterVolumeAndMuteSetWhatIsHeard) {
  audio_.SetVolume(0.5f);
  audio_.Play(beep_, 0.8f, false, "Tester");
  audio_.SetMuted(true);
  audio_.Play(beep_, 0.8f, false, "Tester");
  audio_.SetMuted(false);
  // Values outside 0 to 1 are clamped to the nearer end.
  audio_.SetVolume(3.0f);
  EXPECT_FLOAT_EQ(audio_.Volume(), 1.0f);
  audio_.SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(audio_.Volume(), 0.0f);
  ASSERT_EQ(audio_.Played().size(), 2u);
  EXPECT_FLOAT_EQ(audio_.Played()[0].heard, 0.4f);
  EXPECT_FLOAT_EQ(audio_.Played()[1].heard, 0.0f);
  EXPECT_FLOAT_EQ(audio_.Played()[1].volume, 0.8f);
}

TEST_F(AudioSystemTest, MusicLoopsOnItsOwnChannelAndTheSameTuneGoesOnUndisturbed) {
  AudioClip& tune = AddClip(world_, "Tune", 2.0f);
  audio_.PlayMusic(tune, 0.5f, "Tester");
  StepFor(1.0);
  audio_.PlayMusic(tune, 0.5f, "Tester");
  EXPECT_EQ(audio_.Music(), &tune);
  ASSERT_EQ(audio_.Played().size(), 1u) << "the second call changes nothing";
  EXPECT_TRUE(audio_.Played()[0].music);
  EXPECT_TRUE(audio_.Played()[0].loop);
  audio_.PlayMusic(beep_, 0.5f, "Tester");
  EXPECT_EQ(audio_.Music(), &beep_);
  audio_.StopMusic();
  EXPECT_EQ(audio_.Music(), nullptr);
  audio_.PlayMusic(tune, 0.5f, "Tester");
  EXPECT_EQ(audio_.Played().size(), 3u) << "after a stop the tune starts again";
}

TEST_F(AudioSystemTest, AClipThatMakesNoSoundPlaysNothingAndSaysSoOnce) {
  // Without tracks the clip has nothing to render.
  auto silent = std::make_unique<AudioClip>();
  silent->SetName("Silent");
  AudioClip& clip = *silent;
  world_.resources().Add(std::move(silent));
  LogCapture log;
  EXPECT_EQ(audio_.Play(clip, 1.0f, false, "Tester"), 0u);
  EXPECT_EQ(audio_.Play(clip, 1.0f, false, "Tester"), 0u);
  audio_.PlayMusic(clip, 1.0f, "Tester");
  EXPECT_EQ(audio_.Music(), nullptr);
  EXPECT_TRUE(audio_.Played().empty());
  // Three attempts, two as a sound and one as music, share a single warning.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioClip 'Silent' makes no sound"));
}

TEST_F(AudioSystemTest, TheRecordKeepsTheLatestSoundsOnly) {
  for (size_t i = 0; i < AudioSystem::kRecordLength + 5; ++i) {
    // A frame between plays gives each sound its own time, so the check on the last record shows
    // that the oldest were dropped and not the newest.
    StepFor(kAudioStep);
    audio_.Play(beep_, 1.0f, false, "Tester");
  }
  ASSERT_EQ(audio_.Played().size(), AudioSystem::kRecordLength);
  EXPECT_NEAR(audio_.Played().back().time, world_.time().unscaledTime, 1e-9);
}

// As a card with every channel busy: the new sound is not heard, and nothing of it is kept
TEST_F(AudioSystemTest, WithEveryVoiceBusyANewSoundIsDroppedAndThePlayingOnesGoOn) {
  std::vector<AudioSystem::VoiceId> voices;
  const AudioSystem::VoiceId loop = audio_.Play(beep_, 1.0f, true, "Loop");
  // Starts at 1 because the loop already holds a voice; together they fill all the channels.
  for (int i = 1; i < kSoundChannels; ++i) {
    voices.push_back(audio_.Play(beep_, 1.0f, false, "Tester"));
    ASSERT_NE(voices.back(), 0u);
  }
  EXPECT_EQ(audio_.Play(beep_, 1.0f, false, "Late"), 0u);
  // The refused sound must leave no record: the count is unchanged and the last source is not
  // Late.
  EXPECT_EQ(audio_.Played().size(), static_cast<size_t>(kSoundChannels));
  EXPECT_EQ(audio_.Played().back().source, "Tester");
  EXPECT_TRUE(audio_.IsPlaying(loop));
  EXPECT_TRUE(audio_.IsPlaying(voices.front()));

  audio_.Stop(voices.front());
  const AudioSystem::VoiceId next = audio_.Play(beep_, 1.0f, false, "Next");
  EXPECT_NE(next, 0u) << "a stopped sound frees its voice";
  // The stopped id must not come back to life although a new sound has taken its voice.
  EXPECT_FALSE(audio_.IsPlaying(voices.front()));
  EXPECT_EQ(audio_.Play(beep_, 1.0f, false, "Late"), 0u);

  // Longer than the 0.5 s clip, so only the loop survives and the channels less one are free
  // again.
  StepFor(0.6);
  EXPECT_FALSE(audio_.IsPlaying(next));
  EXPECT_TRUE(audio_.IsPlaying(loop)) << "a loop keeps its voice until stopped";
  for (int i = 1; i < kSoundChannels; ++i) {
    EXPECT_NE(audio_.Play(beep_, 1.0f, false, "Again"), 0u) << "ended sounds free their voices";
  }
  EXPECT_EQ(audio_.Play(beep_, 1.0f, false, "Late"), 0u);
}

TEST_F(AudioSystemTest, ASourcePlaysItsClipAndStopsWithItsObject) {
  GameObject& object = world_.CreateGameObject("Horn");
  auto& source = object.AddComponent<AudioSource>();
  source.clip = &beep_;
  source.volume = 0.3f;
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(audio_.Played().back().source, "Horn");
  EXPECT_FLOAT_EQ(audio_.Played().back().volume, 0.3f);
  StepFor(0.6);
  EXPECT_FALSE(source.IsPlaying()) << "ended with its clip";

  // Looping for 1 s, twice the clip's length, shows the sound is still on when the object goes
  // inactive.
  source.loop = true;
  source.Play();
  StepFor(1.0);
  EXPECT_TRUE(source.IsPlaying());
  object.SetActive(false);
  EXPECT_FALSE(source.IsPlaying()) << "a disabled object's sound stops";

  // Set while the object is inactive, so it takes effect on the activation that follows.
  source.playOnAwake = true;
  object.SetActive(true);
  EXPECT_TRUE(source.IsPlaying()) << "plays whenever its object becomes active";
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());

  GameObject& mute = world_.CreateGameObject("NoClip");
  auto& empty = mute.AddComponent<AudioSource>();
  empty.Play();
  EXPECT_FALSE(empty.IsPlaying());
}

// SDL's dummy driver stands in for a card, and a driver that does not exist for a machine with
// none; the game carries on either way
class AudioDeviceTest : public AudioSystemTest {
 protected:
  // The variable belongs to the whole process, so it is cleared even when a test fails, before the
  // next test's world can see it.
  ~AudioDeviceTest() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(AudioDeviceTest, WithASoundCardSoundsPlayOnItAndTheRecordIsTheSame) {
  // Has to come before OpenDevice, as SDL reads the driver name when its audio starts.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioClip& tune = AddClip(world_, "Tune", 1.0f);
  // Begun without a device, so the card opens with music already playing.
  audio_.PlayMusic(tune, 0.5f, "Tester");
  ASSERT_TRUE(audio_.OpenDevice());
  EXPECT_TRUE(audio_.HasDevice());
  const AudioSystem::VoiceId voice = audio_.Play(beep_, 1.0f, false, "Tester");
  // None of these calls may shorten the sound or add to the record: it still ends between 0.1 and
  // 0.6 s and two sounds stay recorded.
  audio_.SetMuted(true);
  audio_.SetVoiceVolume(voice, 0.2f);
  world_.SendApplicationPause(true);
  world_.SendApplicationPause(false);
  StepFor(0.1);
  EXPECT_TRUE(audio_.IsPlaying(voice));
  StepFor(0.5);
  EXPECT_FALSE(audio_.IsPlaying(voice));
  audio_.CloseDevice();
  EXPECT_FALSE(audio_.HasDevice());
  EXPECT_EQ(audio_.Played().size(), 2u);
  EXPECT_EQ(audio_.Music(), &tune);
}

TEST_F(AudioDeviceTest, WithoutACardTheFailureIsLoggedOnceAndTheGamePlaysSilent) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  LogCapture log;
  EXPECT_FALSE(audio_.OpenDevice());
  // The second attempt also fails but logs nothing.
  EXPECT_FALSE(audio_.OpenDevice());
  EXPECT_EQ(log.Entries().size(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No sound device could be opened ("));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "the game plays silent"));
  // A voice needs no card: the sound still gets an id, counts as playing and is recorded.
  const AudioSystem::VoiceId voice = audio_.Play(beep_, 1.0f, false, "Tester");
  EXPECT_TRUE(audio_.IsPlaying(voice));
  EXPECT_EQ(audio_.Played().size(), 1u);
}

}  // namespace
}  // namespace engine
