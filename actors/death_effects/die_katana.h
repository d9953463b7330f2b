// The katana's death effect: the model cut in two, its halves coloured slot by slot, with blood
// from the cut shortly after.
#pragma once

#include <vector>

#include "actors/death_effects/character_effect_die.h"

class DieKatana : public CharacterEffectDie {
 public:
  // The first renderer carries five material slots, the others two
  std::vector<engine::Ref<engine::MeshRenderer>> body;
  engine::Ref<engine::ParticleSystem> blood;

  void SetInfor(const ::MaterialInfo* info) override;

  template <class V>
  void Reflect(V& v) {
    CharacterEffectDie::Reflect(v);
    v("body", body);
    v("blood", blood);
  }
};
