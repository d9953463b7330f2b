/*
 * Plays clips through SDL_mixer, with channel 0 set apart for music and the others for sounds.
 * Open starts SDL audio and the mixer, then sets up the channels; the destructor undoes this in
 * reverse. Each clip is turned into a chunk at its first play and kept in chunks_ until the card
 * closes. owners_ remembers which sound last took a channel, and Stop and SetVolume check it
 * before they touch the channel.
 */
#include "engine/audio/card/mixer_card.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace engine {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kChannels = kSoundChannels + 1;

int MixerVolume(float volume) {
  // With MIX_MAX_VOLUME at 128, a volume of 0.5 becomes 64.
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// ALSA writes its own complaints straight to stderr, a dozen lines on a machine without a sound
// card; SDL's error says the same in one, which the caller logs
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int sink = open("/dev/null", O_WRONLY);
    // Redirects only when the old stderr was saved, since the destructor could not restore it
    // otherwise.
    if (saved_ >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
    if (sink >= 0) close(sink);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

bool OpenMixer(std::string& error) {
  // Lives until the function returns, so it covers both opening calls; the error text is copied
  // out for use afterwards.
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(AudioSamples::kSampleRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = Mix_GetError();
    // Balances the successful init above, as no card will exist whose destructor could do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<AudioDevice> MixerCard::Open(std::string& error) {
  if (!OpenMixer(error)) return nullptr;
  Mix_AllocateChannels(kChannels);
  // Reserving the first channel keeps Mix_PlayChannel(-1) from giving the music channel to a
  // sound.
  Mix_ReserveChannels(1);
  std::unique_ptr<MixerCard> device(new MixerCard());
  device->owners_.assign(kChannels, 0);
  return device;
}

MixerCard::~MixerCard() {
  Mix_HaltChannel(-1);
  for (auto& [clip, chunk] : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerCard::ChunkOf(AudioClip& clip) {
  if (auto it = chunks_.find(&clip); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  const AudioSamples& samples = clip.Samples();
  if (!samples.data.empty()) {
    // Read as a WAV file, so the mixer converts it to whatever rate and layout the card took
    const std::vector<uint8_t> wav = EncodeWav(samples);
    // The mixer decodes into memory of its own, so the WAV bytes may go when this block ends; the
    // final 1 makes it free the SDL_RWops.
    chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  }
  // A null chunk is stored as well, so a silent clip is not tried again.
  chunks_[&clip] = chunk;
  return chunk;
}

bool MixerCard::Owns(int channel, unsigned owner) const {
  // The range check comes first because a voice without a channel passes -1, which must not index
  // owners_. If sound 9 has taken channel 3 from sound 7, Stop(3, 7) does nothing.
  return channel > kMusicChannel && channel < kChannels && owners_[channel] == owner;
}

int MixerCard::Play(AudioClip& clip, float volume, bool loop, unsigned owner) {
  Mix_Chunk* chunk = ChunkOf(clip);
  if (!chunk) return -1;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel <= kMusicChannel || channel >= kChannels) return -1;
  owners_[channel] = owner;
  Mix_Volume(channel, MixerVolume(volume));
  return channel;
}

void MixerCard::Stop(int channel, unsigned owner) {
  if (Owns(channel, owner)) Mix_HaltChannel(channel);
}

void MixerCard::SetVolume(int channel, unsigned owner, float volume) {
  if (Owns(channel, owner)) Mix_Volume(channel, MixerVolume(volume));
}

void MixerCard::PlayMusic(AudioClip& clip, float volume) {
  Mix_HaltChannel(kMusicChannel);
  if (Mix_Chunk* chunk = ChunkOf(clip)) {
    Mix_PlayChannel(kMusicChannel, chunk, -1);
    SetMusicVolume(volume);
  }
}

void MixerCard::StopMusic() {
  Mix_HaltChannel(kMusicChannel);
}

void MixerCard::SetMusicVolume(float volume) {
  Mix_Volume(kMusicChannel, MixerVolume(volume));
}

void MixerCard::SetPaused(bool paused) {
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

}  // namespace engine
