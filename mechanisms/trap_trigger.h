// A pressure plate that drives spike traps: when the crowd marker or an enemy's trigger volume
// has sunk it, its traps rise; when it has come back up, they sink again.
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/mesh_renderer.h"
#include "mechanisms/trap_object.h"

class TrapTrigger : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> MeshButton;
  engine::Ref<engine::Animator> AnimController;
  std::vector<engine::Ref<TrapObject>> ListTrapObject;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  // Animation events at the ends of the plate's rising and sinking animations
  void EventEndStateUp();
  void EventEndStateDown();

  template <class V>
  void Reflect(V& v) {
    v("MeshButton", MeshButton);
    v("AnimController", AnimController);
    v("ListTrapObject", ListTrapObject);
    v.Message("EventEndStateUp", &TrapTrigger::EventEndStateUp);
    v.Message("EventEndStateDown", &TrapTrigger::EventEndStateDown);
  }

 private:
  void UpdateState();
};
