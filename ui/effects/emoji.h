// A reaction bubble above a character of a staged scene: its picture, a glow behind it, a bob
// and a small burst when it pops up.
#pragma once

#include "engine/anim/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

class Emoji : public engine::Component {
 public:
  // The reaction picture; the world draws no sprites, so it is a textured quad
  engine::Ref<engine::MeshRenderer> icon;
  engine::Ref<engine::GameObject> glow;
  engine::Ref<engine::Animator> AnimController;
  engine::Ref<engine::ParticleSystem> eff;

  void Show(bool param);

  template <class V>
  void Reflect(V& v) {
    v("icon", icon);
    v("glow", glow);
    v("AnimController", AnimController);
    v("eff", eff);
  }
};
