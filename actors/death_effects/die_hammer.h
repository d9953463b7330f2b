// The hammer's death effect: the model squashed flat, its surfaces coloured slot by slot, with
// blood shortly after.
#pragma once

#include <vector>

#include "actors/death_effects/character_effect_die.h"
#include "engine/anim/animator.h"

class DieHammer : public CharacterEffectDie {
 public:
  engine::Ref<engine::Animator> AnimController;
  // Each takes slot 0 backpack, slot 1 visor, slot 2 body
  std::vector<engine::Ref<engine::MeshRenderer>> SkinMeshRenderSurface;
  engine::Ref<engine::ParticleSystem> blood;

  void SetInfor(const ::MaterialInfo* info) override;

  template <class V>
  void Reflect(V& v) {
    CharacterEffectDie::Reflect(v);
    v("AnimController", AnimController);
    v("SkinMeshRenderSurface", SkinMeshRenderSurface);
    v("blood", blood);
  }
};
