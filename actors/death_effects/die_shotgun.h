// The shotgun's death effect: the model thrown back by its own animation, coloured slot by slot
// like the katana's, with blood shortly after.
#pragma once

#include <string_view>
#include <vector>

#include "actors/death_effects/character_effect_die.h"
#include "engine/anim/animator.h"

class DieShotgun : public CharacterEffectDie {
 public:
  static constexpr std::string_view kThrownState = "Crew_2";

  std::vector<engine::Ref<engine::MeshRenderer>> body;
  engine::Ref<engine::ParticleSystem> blood;
  engine::Ref<engine::Animator> AnimController;

  void SetInfor(const ::MaterialInfo* info) override;

  template <class V>
  void Reflect(V& v) {
    CharacterEffectDie::Reflect(v);
    v("body", body);
    v("blood", blood);
    v("AnimController", AnimController);
  }
};
