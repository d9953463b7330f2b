// Scene wiring of a level's effects: the level-start effect as the level comes alive, under the
// main panel's overview of the whole level. The win and stage effects are called by the
// spaceship's take-off clip through its animation events, and stopped at its end.
#pragma once

#include "ui/effects/effect_manager.h"

class EffectCues : public engine::Component {
 public:
  engine::Ref<EffectManager> effects;

  void Start() override;

  template <class V>
  void Reflect(V& v) {
    v("effects", effects);
  }
};
