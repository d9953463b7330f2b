/*
 * Takes a death effect from the pool at the victim's transform and then hands it the material set
 * for the victim's colour, with a missing pool or effect ending the call early.
 */
#include "actors/death_effects/death_effect.h"

#include "actors/game_manager.h"
#include "actors/pool_object.h"
#include "engine/base/log.h"
#include "engine/scene/describe.h"
#include "vocabulary/materials_config.h"

CharacterEffectDie* SpawnDeathEffect(Weapon kind, const BaseCharacter& victim) {
  auto manager = GameManager::Instance();
  if (!manager || !manager->PoolObject) {
    engine::Log::Error(engine::Describe(victim) +
                       ": No PoolObject on the GameManager; it dies without a death effect");
    return nullptr;
  }
  CharacterEffectDie* effect =
      manager->PoolObject->InstantiateImposterDieEffect(kind, victim.transform());
  if (!effect) return nullptr;
  const MaterialsConfig* materials = manager->MaterialsConfig;
  // Called even without a material set, because an override may do more than colour: DieNormal
  // schedules its blood here.
  effect->SetInfor(materials ? materials->GetMatInfo(victim.TypeCharacter) : nullptr);
  return effect;
}
