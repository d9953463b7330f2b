// A security door: opened by the card swipe alone; while closed its colliders bar the passage,
// and opening switches them off along with the blocking zone.
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"

class DoorSecurity : public engine::Component {
 public:
  bool IsCompleted = false;
  engine::Ref<engine::GameObject> BasicZone;
  engine::Ref<engine::Animator> AnimController;
  std::vector<engine::Ref<engine::Collider>> Colliders;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  template <class V>
  void Reflect(V& v) {
    v("IsCompleted", IsCompleted);
    v("BasicZone", BasicZone);
    v("AnimController", AnimController);
    v("Colliders", Colliders);
  }

 private:
  void Default();
  void SetCompleted();

  bool wired_ = true;
};
