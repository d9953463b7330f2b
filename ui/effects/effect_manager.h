// The celebration and stage effects of a level: the level-start burst with the cheering hands,
// the stage effect with a camera shake, the win burst, and stage lights that flicker out of step.
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"

class EffectManager : public engine::Component {
 public:
  // The camera shake of the stage effect
  static constexpr float kShakeSeconds = 5.0f;
  static constexpr float kShakeStrength = 0.5f;
  static constexpr int kShakeVibrato = 5;
  static constexpr float kShakeRandomness = 80.0f;

  std::vector<engine::Ref<engine::ParticleSystem>> effLevel;
  std::vector<engine::Ref<engine::ParticleSystem>> effStep;
  engine::Ref<engine::ParticleSystem> effWin;
  engine::Ref<engine::Animator> tay_co_vu;
  std::vector<engine::Ref<engine::Animator>> lights;
  std::vector<engine::Ref<engine::GameObject>> anim;

  void Awake() override;
  void PlayEffWin();
  void PlayEffLevel();
  void PlayEffStep();
  void StopEff();

  template <class V>
  void Reflect(V& v) {
    v("effLevel", effLevel);
    v("effStep", effStep);
    v("effWin", effWin);
    v("tay_co_vu", tay_co_vu);
    v("lights", lights);
    v("anim", anim);
    v.Message("PlayEffWin", &EffectManager::PlayEffWin);
    v.Message("PlayEffLevel", &EffectManager::PlayEffLevel);
    v.Message("PlayEffStep", &EffectManager::PlayEffStep);
    v.Message("StopEff", &EffectManager::StopEff);
  }
};
