// The knife's death effect: the fallen model with three blood effects, a spurt at once when the
// blood switch is on and a pool shortly after.
#pragma once

#include "actors/death_effects/character_effect_die.h"

class DieKnife : public CharacterEffectDie {
 public:
  engine::Ref<engine::ParticleSystem> fx_blood;
  engine::Ref<engine::ParticleSystem> fx_blood1;
  engine::Ref<engine::ParticleSystem> fx_blood2;

  void SetInfor(const ::MaterialInfo* info) override;

  template <class V>
  void Reflect(V& v) {
    CharacterEffectDie::Reflect(v);
    v("fx_blood", fx_blood);
    v("fx_blood1", fx_blood1);
    v("fx_blood2", fx_blood2);
  }
};
