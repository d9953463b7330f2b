// A spike trap: kills any crewmate or imposter whose body enters its trigger volume. Its plate
// raises and lowers it; whether it can hurt depends only on where its animation puts the volume.
#pragma once

#include "engine/anim/animator.h"

class TrapObject : public engine::Component {
 public:
  engine::Ref<engine::Animator> AnimController;

  void Start() override;
  void SetUp();
  void SetDown();
  // Animation-event hooks at the ends of the trap's animations; nothing to do there
  void EventUp() {}
  void EventDown() {}
  void OnTriggerEnter(engine::Collider& other) override;

  template <class V>
  void Reflect(V& v) {
    v("AnimController", AnimController);
    v.Message("EventUp", &TrapObject::EventUp);
    v.Message("EventDown", &TrapObject::EventDown);
  }

 private:
  void Move(const char* trigger, const char* state);
};
