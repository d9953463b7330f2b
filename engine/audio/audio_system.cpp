/*
 * Tracks sounds as timed voices that work with or without a card. Play picks a free voice, asks an
 * open card for a channel and stores the end time worked out from the clip's length; later calls
 * find the voice by its id and hand channel and id to the card. Volumes are stored before the
 * master volume and mute, so ApplyVolumes can work out the heard level again after either changes.
 * Update, once a frame, clears ended voices and drives the renderer.
 */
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
  // The voices keep their ids and end times, so IsPlaying answers as before; only their link to
  // the closed card's channels is cut.
  for (Voice& voice : voices_) voice.channel = -1;
}

AudioSystem::VoiceId AudioSystem::Play(AudioClip& clip, float volume, bool loop,
                                       std::string_view source) {
  // Asking for the length renders the clip if that has not happened yet, so a first play can wait
  // here.
  const double length = clip.Length();
  if (length <= 0.0) return 0;
  const double now = time_.unscaledTime;
  const auto free =
      std::find_if(voices_.begin(), voices_.end(), [now](const Voice& v) { return v.Ended(now); });
  if (free == voices_.end()) return 0;
  volume = std::clamp(volume, 0.0f, 1.0f);
  const VoiceId id = nextVoice_++;
  // The voice is kept even when the channel is -1, so the sound still runs its time unheard.
  const int channel = device_ ? device_->Play(clip, Heard(volume), loop, id) : -1;
  *free = {id, now + length, loop, volume, channel};
  Record(clip, source, loop, false, volume);
  return id;
}

AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
  // Free voices carry id 0, so without this check a search for 0 would return one of them.
  if (id == 0) return nullptr;
  const auto found =
      std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
  return found == voices_.end() ? nullptr : &*found;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const {
  return const_cast<AudioSystem*>(this)->Find(id);
}

void AudioSystem::Stop(VoiceId voice) {
  Voice* found = Find(voice);
  if (!found) return;
  if (device_) device_->Stop(found->channel, voice);
  *found = {};
}

bool AudioSystem::IsPlaying(VoiceId voice) const {
  const Voice* found = Find(voice);
  // A 0.5 s clip started at 10.0 counts as ended from 10.5 on, even before Update clears its
  // voice.
  return found && !found->Ended(time_.unscaledTime);
}

void AudioSystem::SetVoiceVolume(VoiceId voice, float volume) {
  Voice* found = Find(voice);
  if (!found) return;
  found->volume = std::clamp(volume, 0.0f, 1.0f);
  if (device_) device_->SetVolume(found->channel, voice, Heard(found->volume));
}

void AudioSystem::PlayMusic(AudioClip& clip, float volume, std::string_view source) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  // Asking again for the current music changes only its volume: it does not restart and adds no
  // record.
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
  renderer_.EndFrame();
  for (Voice& voice : voices_) {
    if (voice.id != 0 && voice.Ended(time_.unscaledTime)) voice = {};
  }
}

void AudioSystem::Record(const AudioClip& clip, std::string_view source, bool loop, bool music,
                         float volume) {
  PlayedSound& played = played_.Push();
  played.clip = clip.name();
  played.source = source;
  played.loop = loop;
  played.music = music;
  played.volume = volume;
  // A volume of 0.5 under a master volume of 0.5 is recorded as heard at 0.25, or at 0 while
  // muted.
  played.heard = Heard(volume);
  played.time = time_.unscaledTime;
}

void AudioSystem::ApplyVolumes() {
  if (!device_) return;
  for (const Voice& voice : voices_) {
    if (voice.id != 0) device_->SetVolume(voice.channel, voice.id, Heard(voice.volume));
  }
  device_->SetMusicVolume(Heard(musicVolume_));
}

}  // namespace engine
