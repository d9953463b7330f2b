// A door on the map: the first crewmate that walks into its trigger volume opens the mini-game
// its type names; once that is solved the door plays "Open" and its blocking zone goes away.
#pragma once

#include "engine/anim/animator.h"
#include "engine/scene/game_object.h"
#include "vocabulary/game_enums.h"

class DoorTrigger : public engine::Component {
 public:
  bool IsCompleted = false;
  engine::Ref<engine::GameObject> BasicZone;
  engine::Ref<engine::Animator> AnimController;
  ::TypeDoor TypeDoor = ::TypeDoor::Swipe;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  template <class V>
  void Reflect(V& v) {
    v("IsCompleted", IsCompleted);
    v("BasicZone", BasicZone);
    v("AnimController", AnimController);
    v("TypeDoor", TypeDoor);
  }

 private:
  void SetCompleted();

  // False once the start found a reference missing: such a door opens nothing
  bool wired_ = true;
};
