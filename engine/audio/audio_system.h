// The world's sound: sound effects on voices, one music channel, a master volume and mute, and a
// record of what played. There are as many voices as the card has channels for sounds, kept in
// place: playing allocates nothing. The sound card is opened only for a window; without one
// (headless, or no card) everything works the same and is just not heard. Whether a sound is still
// playing follows the clip's length in unscaled game time, with or without a card, so the game
// behaves the same in a window, headless and in tests.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_device.h"
#include "engine/audio/clip_renderer.h"
#include "engine/base/ring_buffer.h"
#include "engine/base/time.h"

namespace engine {

class AudioClip;

struct PlayedSound {
  std::string clip;
  // What played it: an object's name, or the caller's own name for the sound
  std::string source;
  bool loop = false;
  bool music = false;
  // As asked, and as heard after the master volume and mute
  float volume = 1.0f;
  float heard = 1.0f;
  // Unscaled game time
  double time = 0.0;
};

class AudioSystem {
 public:
  using VoiceId = unsigned;
  // The record keeps the latest sounds only: footsteps would otherwise grow it without end
  static constexpr size_t kRecordLength = 1024;

  // `openDevice` opens the card when a window asks for it
  AudioSystem(const Time& time, AudioDeviceOpener openDevice);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // For window runs. When no device opens it says so in one log line and stays silent
  bool OpenDevice();
  void CloseDevice();
  bool HasDevice() const { return device_ != nullptr; }

  // Renders the clip ahead of its first play, off the main thread (see ClipRenderer)
  void Prepare(AudioClip& clip) { renderer_.Queue(clip); }
  // 0 when nothing plays: the clip makes no sound, or every voice is busy. A sound beyond the
  // voices is dropped, as a card with every channel busy drops it, and what plays goes on.
  VoiceId Play(AudioClip& clip, float volume, bool loop, std::string_view source);
  void Stop(VoiceId voice);
  bool IsPlaying(VoiceId voice) const;
  void SetVoiceVolume(VoiceId voice, float volume);

  // Loops `clip` on the music channel; the clip already playing there goes on undisturbed
  void PlayMusic(AudioClip& clip, float volume, std::string_view source);
  void StopMusic();
  const AudioClip* Music() const { return music_; }

  // From 0 to 1
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  void SetMuted(bool muted);
  bool Muted() const { return muted_; }
  // While the application is paused the card is paused too; game time stands still anyway
  void SetPaused(bool paused);

  // Oldest first
  const RingBuffer<PlayedSound>& Played() const { return played_; }
  // Forgets the voices that have ended and lets the clips prepared go on rendering; the world
  // calls it at the end of every frame
  void Update();

 private:
  struct Voice {
    // 0 for a free voice
    VoiceId id = 0;
    double end = 0.0;
    bool loop = false;
    float volume = 1.0f;
    int channel = -1;

    bool Ended(double now) const { return id == 0 || (!loop && now >= end); }
  };

  float Heard(float volume) const { return muted_ ? 0.0f : volume * volume_; }
  void Record(const AudioClip& clip, std::string_view source, bool loop, bool music, float volume);
  void ApplyVolumes();
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;

  const Time& time_;
  AudioDeviceOpener openDevice_;
  std::unique_ptr<AudioDevice> device_;
  bool deviceFailureLogged_ = false;
  std::array<Voice, kSoundChannels> voices_;
  VoiceId nextVoice_ = 1;
  AudioClip* music_ = nullptr;
  float musicVolume_ = 1.0f;
  float volume_ = 1.0f;
  bool muted_ = false;
  RingBuffer<PlayedSound> played_{kRecordLength};
  ClipRenderer renderer_;
};

}  // namespace engine
