// Returns its own pooled object to its pool after a delay, when its sound has stopped or when its
// particles have died; told of hand-outs and returns as an IFastPoolItem.
#pragma once

#include "core/pool/i_fast_pool_item.h"
#include "core/pool/i_particle_effect.h"
#include "core/pool/i_sound_source.h"
#include "engine/scene/component.h"
#include "engine/scene/coroutine.h"
#include "engine/scene/object.h"

namespace Orvane::Core::Runtime::Pool {

// Its pool must notify through Interface or one of the message modes; with None the delay and
// the watch run only once, from the first start.
class FPUniversalDespawner : public engine::Component, public IFastPoolItem {
 public:
  int TargetPoolID() const { return targetPoolID; }
  void SetTargetPoolID(int id) { targetPoolID = id; }
  bool DespawnDelayed() const { return despawnDelayed; }
  float Delay() const { return delay; }
  bool DespawnOnParticlesDead() const { return despawnOnParticlesDead; }
  bool ResetParticleSystem() const { return resetParticleSystem; }
  bool DespawnOnAudioSourceStop() const { return despawnOnAudioSourceStop; }

  void Start() override;
  void OnFastInstantiate() override;
  void OnFastDestroy() override;

  template <class V>
  void Reflect(V& v) {
    v("targetPoolID", targetPoolID);
    v("despawnDelayed", despawnDelayed);
    v("delay", delay);
    v("despawnOnParticlesDead", despawnOnParticlesDead);
    v("resetParticleSystem", resetParticleSystem);
    v("despawnOnAudioSourceStop", despawnOnAudioSourceStop);
    v.Message("OnFastInstantiate", &FPUniversalDespawner::OnFastInstantiate);
    v.Message("OnFastDestroy", &FPUniversalDespawner::OnFastDestroy);
  }

 private:
  engine::Routine DoDespawnDelayed(float seconds);
  engine::Routine CheckIfAlive();
  // A component of its own implementing IParticleEffect
  IParticleEffect* Particles() const;
  // True once the watched effect, an engine particle system or an IParticleEffect, has finished
  bool ParticlesDead() const;
  // True once the watched sound, an engine audio source or an ISoundSource, has stopped
  bool SoundStopped() const;

  int targetPoolID = 0;
  bool despawnDelayed = false;
  float delay = 0.0f;
  bool despawnOnParticlesDead = false;
  bool resetParticleSystem = false;
  bool despawnOnAudioSourceStop = false;
  bool needCheck = false;
  // Held as components so that a destroyed one tests absent; aSource is the engine's audio
  // source or a component implementing ISoundSource, pSystem the engine's particle system or a
  // component implementing IParticleEffect
  engine::Ref<engine::Component> aSource;
  engine::Ref<engine::Component> pSystem;
};

}  // namespace Orvane::Core::Runtime::Pool
