/*
 * Pairs each actor class with the string that content uses for it, through one registry call per
 * class. The strings are written out rather than derived from the types, so renaming a class
 * leaves the content name as it was until its string is changed too.
 */
#include "actors/register_actor_types.h"

#include "actors/chest_manager.h"
#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "actors/death_effects/character_effect_die.h"
#include "actors/death_effects/charactor_ragdoll.h"
#include "actors/death_effects/die_bazooka.h"
#include "actors/death_effects/die_hammer.h"
#include "actors/death_effects/die_katana.h"
#include "actors/death_effects/die_knife.h"
#include "actors/death_effects/die_normal.h"
#include "actors/death_effects/die_shotgun.h"
#include "actors/field_of_view/field_of_view.h"
#include "actors/game_manager.h"
#include "actors/hideable.h"
#include "actors/imposter_handler.h"
#include "actors/level_controller.h"
#include "actors/pool_object.h"
#include "actors/range_weapon.h"
#include "actors/root_anim_crewmate.h"
#include "actors/root_anim_imposter.h"
#include "actors/weapon_item.h"
#include "engine/scene/type_registry.h"

void RegisterActorTypes(engine::TypeRegistry& types) {
  // An asset, not a component like RangeWeapon below, yet it is registered through the same call.
  types.Register<PoolObject>("PoolObject");
  types.Register<GameManager>("GameManager");
  types.Register<LevelController>("LevelController");
  types.Register<CrowdController>("CrowdController");
  types.Register<CrewmateHandler>("CrewmateHandler");
  // The two model bridges are registered as concrete types; their shared base RootAnim gets no
  // name here.
  types.Register<RootAnimCrewmate>("RootAnimCrewmate");
  types.Register<ImposterHandler>("ImposterHandler");
  types.Register<RootAnimImposter>("RootAnimImposter");
  types.Register<FieldOfView>("FieldOfView");
  types.Register<Hideable>("Hideable");
  types.Register<WeaponItem>("WeaponItem");
  // The class is empty, but content that names it still needs the entry.
  types.Register<RangeWeapon>("RangeWeapon");
  types.Register<CharacterEffectDie>("CharacterEffectDie");
  types.Register<DieNormal>("DieNormal");
  types.Register<DieHammer>("DieHammer");
  types.Register<DieBazooka>("DieBazooka");
  types.Register<DieKatana>("DieKatana");
  types.Register<DieKnife>("DieKnife");
  types.Register<DieShotgun>("DieShotgun");
  // This spelling is the key itself, so it has to match the content letter for letter.
  types.Register<CharactorRagdoll>("CharactorRagdoll");
  types.Register<ChestManager>("ChestManager");
}
