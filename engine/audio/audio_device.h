// A sound card the audio system plays clips on, one channel kept for music. The audio system
// works the same without one; the engine's card is SDL_mixer's (engine/audio/card/), which the
// World plugs in, so that a program that only renders clips links no SDL.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

// The sounds a card plays at once beside the music
inline constexpr int kSoundChannels = 31;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // The channel, or -1 when the clip is silent or every channel is busy; `owner` is the caller's
  // id for the sound, so that a later Stop does not cut off the channel's next sound
  virtual int Play(AudioClip& clip, float volume, bool loop, unsigned owner) = 0;
  virtual void Stop(int channel, unsigned owner) = 0;
  virtual void SetVolume(int channel, unsigned owner, float volume) = 0;
  virtual void PlayMusic(AudioClip& clip, float volume) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual void SetPaused(bool paused) = 0;
};

// Opens the card: null, with `error` filled, when none opens (no sound card, no audio driver)
using AudioDeviceOpener = std::function<std::unique_ptr<AudioDevice>(std::string& error)>;

}  // namespace engine
