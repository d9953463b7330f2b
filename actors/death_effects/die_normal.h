// The plain death effect, for crewmates and for imposters killed by a trap or bare hands: the
// fallen model in the victim's colours and a blood pool that starts spreading shortly after.
#pragma once

#include "actors/death_effects/character_effect_die.h"

class DieNormal : public CharacterEffectDie {
 public:
  // Blood pool
  engine::Ref<engine::ParticleSystem> effVungMau;

  void SetInfor(const ::MaterialInfo* info) override;

  template <class V>
  void Reflect(V& v) {
    CharacterEffectDie::Reflect(v);
    v("effVungMau", effVungMau);
  }
};
