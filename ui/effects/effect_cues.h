// Scene wiring of a level's effects: the level-start effect when play begins and the effects
// stopped when the main screen comes back. The win and stage effects are called by the
// spaceship's take-off clip through its animation events.
#pragma once

#include "engine/base/message_broker.h"
#include "ui/effects/effect_manager.h"

class EffectCues : public engine::Component {
 public:
  engine::Ref<EffectManager> effects;

  void Start() override;
  void OnDestroy() override;

  template <class V>
  void Reflect(V& v) {
    v("effects", effects);
  }

 private:
  engine::Subscription subscription_;
};
