// The bazooka's death effect: the model blown into parts that a ragdoll throws about.
#pragma once

#include "actors/death_effects/character_effect_die.h"

class DieBazooka : public CharacterEffectDie {
 public:
  engine::Ref<engine::ParticleSystem> fx_blood1;

  void SetInfor(const ::MaterialInfo* info) override;

  template <class V>
  void Reflect(V& v) {
    CharacterEffectDie::Reflect(v);
    v("fx_blood1", fx_blood1);
  }
};
