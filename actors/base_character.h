// The common base of crewmates and imposters: a damage value, a colour variant and the two
// operations through which characters fight.
#pragma once

#include "engine/scene/component.h"
#include "vocabulary/game_enums.h"

class BaseCharacter : public engine::Component {
 public:
  // Set from the weapon; every hit kills whatever its value
  float Damage = 1.0f;
  ::TypeCharacter TypeCharacter = ::TypeCharacter::Cam;

  // Struck by `attacker`, or by none (a trap)
  virtual void OnHit(BaseCharacter* attacker);
  // The character has seen `target` and engages it
  virtual void Attack(BaseCharacter& target);

  template <class V>
  void Reflect(V& v) {
    v("Damage", Damage);
    v("TypeCharacter", TypeCharacter);
  }
};
