// The sound card through SDL_mixer: plays clips on mixer channels, one channel kept for music.
// Only the audio system uses it; the rest of the engine never sees SDL_mixer.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip;

class AudioDevice {
 public:
  // Null, with `error` filled, when no device opens (no sound card, no audio driver)
  static std::unique_ptr<AudioDevice> Open(std::string& error);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // The mixer channel, or -1 when the clip is silent or every channel is busy; `owner` is the
  // caller's id for the sound, so that a later Stop does not cut off the channel's next sound
  int Play(AudioClip& clip, float volume, bool loop, unsigned owner);
  void Stop(int channel, unsigned owner);
  void SetVolume(int channel, unsigned owner, float volume);
  void PlayMusic(AudioClip& clip, float volume);
  void StopMusic();
  void SetMusicVolume(float volume);
  void SetPaused(bool paused);

 private:
  AudioDevice() = default;
  Mix_Chunk* ChunkOf(AudioClip& clip);
  bool Owns(int channel, unsigned owner) const;

  std::map<const AudioClip*, Mix_Chunk*> chunks_;
  std::vector<unsigned> owners_;
};

}  // namespace engine
