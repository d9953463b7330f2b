#include "engine/audio/audio_system.h"

#include <algorithm>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/base/log.h"

namespace engine {

AudioSystem::AudioSystem(const Time& time, AudioDeviceOpener openDevice)
    : time_(time), openDevice_(std::move(openDevice)) {}

AudioSystem::~AudioSystem() = default;

bool AudioSystem::OpenDevice() {
  if (device_) return true;
  std::string error;
  device_ = openDevice_(error);
  if (!device_) {
    if (!deviceFailureLogged_) {
      Log::Warning("No sound device could be opened (" + error + "); the game plays silent");
    }
    deviceFailureLogged_ = true;
    return false;
  }
  ApplyVolumes();
  // The music that began before the window opened is heard from now on
  if (music_) device_->PlayMusic(*music_, Heard(musicVolume_));
  return true;
}

void AudioSystem::CloseDevice() {
  device_.reset();
  for (auto& [id, voice] : voices_) voice.channel = -1;
}

AudioSystem::VoiceId AudioSystem::Play(AudioClip& clip, float volume, bool loop,
                                       std::string_view source) {
  const double length = clip.Length();
  if (length <= 0.0) return 0;
  volume = std::clamp(volume, 0.0f, 1.0f);
  const VoiceId id = nextVoice_++;
  const int channel = device_ ? device_->Play(clip, Heard(volume), loop, id) : -1;
  voices_[id] = {time_.unscaledTime + length, loop, volume, channel};
  Record(clip, source, loop, false, volume);
  return id;
}

void AudioSystem::Stop(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (device_) device_->Stop(it->second.channel, voice);
  voices_.erase(it);
}

bool AudioSystem::IsPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && (it->second.loop || time_.unscaledTime < it->second.end);
}

void AudioSystem::SetVoiceVolume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.volume = std::clamp(volume, 0.0f, 1.0f);
  if (device_) device_->SetVolume(it->second.channel, voice, Heard(it->second.volume));
}

void AudioSystem::PlayMusic(AudioClip& clip, float volume, std::string_view source) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (music_ == &clip) {
    if (device_) device_->SetMusicVolume(Heard(musicVolume_));
    return;
  }
  if (clip.Length() <= 0.0) return;
  music_ = &clip;
  if (device_) device_->PlayMusic(clip, Heard(musicVolume_));
  Record(clip, source, true, true, musicVolume_);
}

void AudioSystem::StopMusic() {
  music_ = nullptr;
  if (device_) device_->StopMusic();
}

void AudioSystem::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolumes();
}

void AudioSystem::SetMuted(bool muted) {
  muted_ = muted;
  ApplyVolumes();
}

void AudioSystem::SetPaused(bool paused) {
  if (device_) device_->SetPaused(paused);
}

void AudioSystem::Update() {
  std::erase_if(voices_, [this](const auto& entry) {
    return !entry.second.loop && time_.unscaledTime >= entry.second.end;
  });
}

void AudioSystem::Record(const AudioClip& clip, std::string_view source, bool loop, bool music,
                         float volume) {
  if (played_.size() == kRecordLength) played_.pop_front();
  played_.push_back(
      {clip.name(), std::string(source), loop, music, volume, Heard(volume), time_.unscaledTime});
}

void AudioSystem::ApplyVolumes() {
  if (!device_) return;
  for (const auto& [id, voice] : voices_)
    device_->SetVolume(voice.channel, id, Heard(voice.volume));
  device_->SetMusicVolume(Heard(musicVolume_));
}

}  // namespace engine
