// A sound on an object: plays its clip on the world's audio system, once or looping, and stops
// when its object is disabled or destroyed, as a sound of a thing that went away would.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioClip* clip = nullptr;
  // From 0 to 1, before the master volume
  float volume = 1.0f;
  bool loop = false;
  // Plays whenever the object becomes active, as a pooled copy handed out again does
  bool playOnAwake = false;

  // Starts the clip from its beginning, cutting off what this source was playing
  void Play();
  void Stop();
  bool IsPlaying() const;
  void SetVolume(float value);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class V>
  void Reflect(V& v) {
    v("clip", clip);
    v("volume", volume);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
  }

 private:
  AudioSystem* Audio() const;

  AudioSystem::VoiceId voice_ = 0;
};

}  // namespace engine
