// The crewmate model's animation bridge: idle, run, attack and die on its controller, and the
// attack clips' events that land the blow and end the attack.
#pragma once

#include <string_view>

#include "actors/base_character.h"
#include "actors/root_anim.h"
#include "engine/anim/animator.h"
#include "vocabulary/game_enums.h"

class CrewmateHandler;
class WeaponItem;

class RootAnimCrewmate : public RootAnim {
 public:
  static constexpr std::string_view PARAM_ANIM_VALUE = "value_weapon";
  static constexpr float kAttackTimeout = 2.0f;

  engine::Ref<engine::Animator> AnimController;
  engine::Ref<::CrewmateHandler> CrewmateHandler;

  void SetIdle(Weapon weapon);
  void SetRun(Weapon weapon);
  // Runs while the crowd the crewmate has just joined is being steered
  void SetStateMove();
  void SetAttack(Weapon weapon, BaseCharacter& target);
  void SetDie(Weapon weapon);
  void SetDefault();
  // Takes the pickup's weapon unless the crewmate already holds one or the pickup is used
  void AddWeapon(WeaponItem& item);

  void EventStartAttack() {}
  void EventAttack();
  void EventEndAttack();

  template <class V>
  void Reflect(V& v) {
    v("AnimController", AnimController);
    v("CrewmateHandler", CrewmateHandler);
    v.Message("EventStartAttack", &RootAnimCrewmate::EventStartAttack);
    v.Message("EventAttack", &RootAnimCrewmate::EventAttack);
    v.Message("EventEndAttack", &RootAnimCrewmate::EventEndAttack);
  }

 private:
  void SetWeaponValue(Weapon weapon);
  void ReleaseAttacker();

  Weapon weapon = Weapon::None;
  engine::Ref<BaseCharacter> target;
  // Each attack's timeout ends only that attack, never a later one
  int attackSerial_ = 0;
};
