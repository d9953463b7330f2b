// The sound card through SDL_mixer: plays clips on mixer channels, one channel kept for music.
// Only the audio system uses it; the rest of the engine never sees SDL_mixer.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;

namespace engine {

class MixerCard final : public AudioDevice {
 public:
  // Null, with `error` filled, when no device opens (no sound card, no audio driver)
  static std::unique_ptr<AudioDevice> Open(std::string& error);
  ~MixerCard() override;
  MixerCard(const MixerCard&) = delete;
  MixerCard& operator=(const MixerCard&) = delete;

  int Play(AudioClip& clip, float volume, bool loop, unsigned owner) override;
  void Stop(int channel, unsigned owner) override;
  void SetVolume(int channel, unsigned owner, float volume) override;
  void PlayMusic(AudioClip& clip, float volume) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  void SetPaused(bool paused) override;

 private:
  MixerCard() = default;
  Mix_Chunk* ChunkOf(AudioClip& clip);
  bool Owns(int channel, unsigned owner) const;

  std::map<const AudioClip*, Mix_Chunk*> chunks_;
  std::vector<unsigned> owners_;
};

}  // namespace engine
