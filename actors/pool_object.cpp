/*
 * Hands out pooled death effects by kind and takes them back, floating texts included. A kind is
 * turned into a template slot, then into that template's pool, and the copy drawn from the pool is
 * checked for its effect component before a caller sees it. The spawning methods then pin the
 * world pose and restart the particles, in that order, since particles restarted earlier would be
 * emitted from the wrong spot.
 */
#include "actors/pool_object.h"

#include <fmt/format.h>

#include "actors/death_effects/character_effect_die.h"
#include "core/pool/fast_pool.h"
#include "core/pool/fast_pool_manager.h"
#include "engine/base/euler.h"
#include "engine/base/log.h"
#include "engine/render/particle_system.h"
#include "engine/scene/describe.h"

namespace Pool = Orvane::Core::Runtime::Pool;

CharacterEffectDie* PoolObject::InstantiateImposterDieEffect(Weapon k,
                                                             const engine::Transform& victim) {
  // The pose goes in local to the victim's parent, as HandOut expects, and is then set again in
  // world space below.
  CharacterEffectDie* effect =
      HandOut(static_cast<int>(k), victim.localPosition(), victim.localRotation(), victim.parent());
  if (!effect) return nullptr;
  engine::Transform& placed = effect->transform();
  placed.SetParent(victim.parent());
  placed.SetPosition(victim.position());
  placed.SetEulerAngles(victim.eulerAngles());
  StartParticlesInPlace(*effect);
  return effect;
}

CharacterEffectDie* PoolObject::InstantiateEnemyDieEffect(EquipType k, glm::vec3 position,
                                                          glm::vec3 eulerAngles) {
  CharacterEffectDie* effect =
      HandOut(static_cast<int>(k), position, engine::QuatFromEulerDegrees(eulerAngles), nullptr);
  if (!effect) return nullptr;
  effect->transform().SetPosition(position);
  effect->transform().SetEulerAngles(eulerAngles);
  StartParticlesInPlace(*effect);
  return effect;
}

// The pool is found from k, not from the effect, so k must be the kind the effect was handed out
// under.
void PoolObject::DestroyImposterDie(Weapon k, const engine::Ref<engine::GameObject>& effect) {
  if (auto pool = PoolOf(static_cast<int>(k))) pool->FastDestroy(effect);
}

void PoolObject::DestroyEnemyDie(EquipType k, const engine::Ref<engine::GameObject>& effect) {
  if (auto pool = PoolOf(static_cast<int>(k))) pool->FastDestroy(effect);
}

void PoolObject::DestroyTextFly(const engine::Ref<engine::GameObject>& text) {
  if (auto pool = PoolOf(notEnoughText, "no floating-text template")) pool->FastDestroy(text);
}

void PoolObject::StartParticlesInPlace(CharacterEffectDie& effect) {
  for (auto* system : effect.gameObject().GetComponentsInChildren<engine::ParticleSystem>()) {
    // Systems that are not playing stay stopped. For the others, Clear must come before Play, or
    // particles already emitted at the old place would stay visible.
    if (!system->isPlaying()) continue;
    system->Stop();
    system->Clear();
    system->Play();
  }
}

CharacterEffectDie* PoolObject::HandOut(int kind, glm::vec3 position, glm::quat rotation,
                                        engine::Transform* parent) {
  auto pool = PoolOf(kind);
  if (!pool) return nullptr;
  engine::GameObject* copy = pool->FastInstantiate(position, rotation, parent);
  if (!copy) return nullptr;
  if (auto* effect = copy->GetComponent<CharacterEffectDie>()) return effect;
  // Indexing and dereferencing need no check here: PoolOf(kind) returned a pool, so kind is in
  // range and its slot is not null.
  const engine::Template& source = *enemydieEff[kind];
  engine::Log::Error(
      fmt::format("{}: the death-effect template '{}' of kind {} ({}) has no CharacterEffectDie",
                  engine::Describe(*this), source.name(), kind, source.file().string()));
  // Not an effect: back to its pool rather than left standing in the level
  pool->FastDestroy(copy);
  return nullptr;
}

std::shared_ptr<Pool::FastPool> PoolObject::PoolOf(int kind) const {
  const std::string what = "no death-effect template for kind " + std::to_string(kind);
  // With six templates, kinds 0 to 5 pass and 6 is refused. The negative test comes first because
  // a negative index would read before the vector. An empty slot inside the range is caught by the
  // other overload with the same message.
  if (kind < 0 || kind >= static_cast<int>(enemydieEff.size())) {
    engine::Log::Error(engine::Describe(*this) + ": has " + what);
    return nullptr;
  }
  return PoolOf(enemydieEff[kind], what);
}

std::shared_ptr<Pool::FastPool> PoolObject::PoolOf(const engine::Template* source,
                                                   const std::string& what) const {
  if (!source) {
    engine::Log::Error(engine::Describe(*this) + ": has " + what);
    return nullptr;
  }
  if (!Pool::FastPoolManager::Instance()) {
    engine::Log::Error(engine::Describe(*this) + ": there is no FastPoolManager in the scene");
    return nullptr;
  }
  return Pool::FastPoolManager::GetPool(source, true);
}
