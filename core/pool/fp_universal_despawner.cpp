/*
 * Gives a pooled object back to its pool by itself. Start arms the timers for a copy's first use,
 * because a new clone is not notified, and OnFastInstantiate arms them again for later uses. The
 * delay and the once-a-second watch both end in DoDespawnDelayed, which returns the object through
 * the manager.
 */
#include "core/pool/fp_universal_despawner.h"

#include "core/pool/fast_pool_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/render/particle_system.h"
#include "engine/scene/describe.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace Orvane::Core::Runtime::Pool {
namespace {

// The first component implementing one of Ts on the active object or below it, depth first
template <class... Ts>
engine::Component* FindBelow(const engine::GameObject& object) {
  // An inactive object hides its whole subtree from the search.
  if (!object.activeInHierarchy()) return nullptr;
  for (const auto& component : object.components()) {
    if (component->IsAlive() && (dynamic_cast<Ts*>(component.get()) || ...)) {
      return component.get();
    }
  }
  for (const engine::Transform* child : object.transform().children()) {
    if (engine::Component* found = FindBelow<Ts...>(*child->gameObject())) return found;
  }
  return nullptr;
}

}  // namespace

void FPUniversalDespawner::Start() {
  if (despawnDelayed) StartCoroutine(DoDespawnDelayed(delay));
  if (despawnOnAudioSourceStop) {
    aSource = FindBelow<engine::AudioSource, ISoundSource>(gameObject());
    needCheck = true;
  }
  if (despawnOnParticlesDead) {
    pSystem = FindBelow<engine::ParticleSystem, IParticleEffect>(gameObject());
    needCheck = true;
  }
  if (needCheck) StartCoroutine(CheckIfAlive());
}

void FPUniversalDespawner::OnFastInstantiate() {
  if (despawnDelayed) StartCoroutine(DoDespawnDelayed(delay));
  if (needCheck) StartCoroutine(CheckIfAlive());
  if (despawnOnParticlesDead && resetParticleSystem) {
    // The watch started above first looks after a second, so the effect has been restarted by
    // then.
    if (auto* system = dynamic_cast<engine::ParticleSystem*>(pSystem.get())) system->Play(true);
    if (IParticleEffect* particles = Particles()) particles->Play(true);
  }
}

void FPUniversalDespawner::OnFastDestroy() {
  // Ends the timers of this use so that none carries over into the next: with a delay of 5, a copy
  // returned after 2 seconds starts again from 5, not from 3.
  StopAllCoroutines();
  if (despawnOnParticlesDead && resetParticleSystem) {
    if (auto* system = dynamic_cast<engine::ParticleSystem*>(pSystem.get())) system->Clear(true);
    if (IParticleEffect* particles = Particles()) particles->Clear(true);
  }
}

engine::Routine FPUniversalDespawner::DoDespawnDelayed(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  // Whichever of the delay and the watch fires first cancels the other, since the pool expects
  // each copy back only once.
  StopAllCoroutines();
  if (FastPoolManager::Instance()) {
    // A missing pool is created with this object as its template, despite the `false`, so
    // targetPoolID must be the ID of the pool that made this copy.
    if (auto pool = FastPoolManager::GetPool(targetPoolID, &gameObject(), false)) {
      pool->FastDestroy(&gameObject());
    }
  } else {
    engine::Log::Error(engine::Describe(*this) +
                       ": FastPoolManager is not present in the scene or being disabled! "
                       "AutoDespawn will not working on GameObject " +
                       name());
  }
}

engine::Routine FPUniversalDespawner::CheckIfAlive() {
  while (true) {
    // Polling delays the reaction by up to a second: a sound that ends at 2.3 seconds is noticed
    // at about 3.
    co_await engine::WaitForSeconds{1.0};
    if ((despawnOnAudioSourceStop && SoundStopped()) ||
        (despawnOnParticlesDead && ParticlesDead())) {
      StartCoroutine(DoDespawnDelayed(0.0f));
      co_return;
    }
  }
}

IParticleEffect* FPUniversalDespawner::Particles() const {
  return dynamic_cast<IParticleEffect*>(pSystem.get());
}

bool FPUniversalDespawner::ParticlesDead() const {
  if (auto* system = dynamic_cast<const engine::ParticleSystem*>(pSystem.get())) {
    return !system->HasLiveParticles(true);
  }
  const IParticleEffect* particles = Particles();
  return particles && !particles->HasLiveParticles(true);
}

bool FPUniversalDespawner::SoundStopped() const {
  if (auto* source = dynamic_cast<const engine::AudioSource*>(aSource.get())) {
    return !source->IsPlaying();
  }
  const auto* sound = dynamic_cast<const ISoundSource*>(aSource.get());
  // False also when no source was found, so a missing one does not trigger a despawn;
  // ParticlesDead follows the same rule.
  return sound && !sound->isPlaying();
}

}  // namespace Orvane::Core::Runtime::Pool
