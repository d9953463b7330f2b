#include "core/pool/fp_universal_despawner.h"

#include "core/pool/fast_pool_manager.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace Orvane::Core::Runtime::Pool {
namespace {

// The first component implementing T on the active object or below it, depth first
template <class T>
engine::Component* FindBelow(const engine::GameObject& object) {
  if (!object.activeInHierarchy()) return nullptr;
  for (const auto& component : object.components()) {
    if (component->IsAlive() && dynamic_cast<T*>(component.get())) return component.get();
  }
  for (const engine::Transform* child : object.transform().children()) {
    if (engine::Component* found = FindBelow<T>(*child->gameObject())) return found;
  }
  return nullptr;
}

}  // namespace

void FPUniversalDespawner::Start() {
  if (despawnDelayed) StartCoroutine(DoDespawnDelayed(delay));
  if (despawnOnAudioSourceStop) {
    aSource = FindBelow<ISoundSource>(gameObject());
    needCheck = true;
  }
  if (despawnOnParticlesDead) {
    pSystem = FindBelow<IParticleEffect>(gameObject());
    needCheck = true;
  }
  if (needCheck) StartCoroutine(CheckIfAlive());
}

void FPUniversalDespawner::OnFastInstantiate() {
  if (despawnDelayed) StartCoroutine(DoDespawnDelayed(delay));
  if (needCheck) StartCoroutine(CheckIfAlive());
  if (despawnOnParticlesDead && resetParticleSystem) {
    if (IParticleEffect* particles = Particles()) particles->Play(true);
  }
}

void FPUniversalDespawner::OnFastDestroy() {
  StopAllCoroutines();
  if (despawnOnParticlesDead && resetParticleSystem) {
    if (IParticleEffect* particles = Particles()) particles->Clear(true);
  }
}

engine::Routine FPUniversalDespawner::DoDespawnDelayed(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  StopAllCoroutines();
  if (FastPoolManager::Instance()) {
    if (auto pool = FastPoolManager::GetPool(targetPoolID, &gameObject(), false)) {
      pool->FastDestroy(&gameObject());
    }
  } else {
    engine::Log::Error(
        "FastPoolManager is not present in the scene or being disabled! AutoDespawn will not "
        "working on GameObject " +
        name());
  }
}

engine::Routine FPUniversalDespawner::CheckIfAlive() {
  while (true) {
    co_await engine::WaitForSeconds{1.0};
    ISoundSource* sound = despawnOnAudioSourceStop ? Sound() : nullptr;
    IParticleEffect* particles = despawnOnParticlesDead ? Particles() : nullptr;
    if ((sound && !sound->isPlaying()) || (particles && !particles->HasLiveParticles(true))) {
      StartCoroutine(DoDespawnDelayed(0.0f));
      co_return;
    }
  }
}

IParticleEffect* FPUniversalDespawner::Particles() const {
  return dynamic_cast<IParticleEffect*>(pSystem.get());
}

ISoundSource* FPUniversalDespawner::Sound() const {
  return dynamic_cast<ISoundSource*>(aSource.get());
}

}  // namespace Orvane::Core::Runtime::Pool
