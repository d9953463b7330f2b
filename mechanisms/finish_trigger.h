// The spaceship: every crewmate that touches it walks in; when the last one of the crowd is
// inside, the ship takes off and, after a delay, announces the level won.
#pragma once

#include "engine/anim/animator.h"
#include "engine/scene/transform.h"

class LevelController;

class FinishTrigger : public engine::Component {
 public:
  static constexpr float kPanelDelay = 2.0f;

  engine::Ref<engine::Animator> AnimController;
  engine::Ref<engine::Transform> space_ship;
  // Where arriving crewmates walk to
  engine::Ref<engine::Transform> trnRoot;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  template <class V>
  void Reflect(V& v) {
    v("AnimController", AnimController);
    v("space_ship", space_ship);
    v("trnRoot", trnRoot);
  }

 private:
  void OnCrewmateInside();
  void ActionFly(LevelController& level);
};
