/*
 * Links an object to the world's AudioSystem. Play stores the voice id it gets back and the other
 * methods act through it, with 0 meaning no voice. Without an audio system nothing plays.
 */
#include "engine/audio/audio_source.h"

#include "engine/scene/object_world.h"

namespace engine {

AudioSystem* AudioSource::Audio() const {
  return objectWorld().service<AudioSystem>();
}

void AudioSource::Play() {
  Stop();
  AudioSystem* audio = Audio();
  if (!audio || !clip) return;
  voice_ = audio->Play(*clip, volume, loop, name());
}

void AudioSource::Stop() {
  if (voice_ == 0) return;
  if (AudioSystem* audio = Audio()) audio->Stop(voice_);
  voice_ = 0;
}

bool AudioSource::IsPlaying() const {
  const AudioSystem* audio = voice_ != 0 ? Audio() : nullptr;
  return audio && audio->IsPlaying(voice_);
}

void AudioSource::SetVolume(float value) {
  // Kept even when nothing is playing, so the next Play uses it.
  volume = value;
  if (AudioSystem* audio = voice_ != 0 ? Audio() : nullptr) audio->SetVoiceVolume(voice_, volume);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace engine
