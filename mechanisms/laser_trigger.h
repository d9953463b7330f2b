// A pressure plate that switches laser gates: the crowd marker or an enemy's trigger volume sinks
// it, and every completed sinking toggles its gates. Its button shows whether they are on.
#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/mesh_renderer.h"
#include "mechanisms/door_laser.h"

class LaserTrigger : public engine::Component {
 public:
  bool IsEnable = false;
  glm::vec4 ColorEnable{1.0f, 0.2f, 0.2f, 1.0f};
  glm::vec4 ColorDisable{0.3f, 0.9f, 0.4f, 1.0f};
  engine::Ref<engine::MeshRenderer> MeshButton;
  engine::Ref<engine::Animator> AnimController;
  std::vector<engine::Ref<DoorLaser>> Doors;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  // Animation events at the ends of the plate's "Up" and "Down" animations
  void EventEndStateUp();
  void EventEndStateDown();

  template <class V>
  void Reflect(V& v) {
    v("IsEnable", IsEnable);
    v("ColorEnable", ColorEnable);
    v("ColorDisable", ColorDisable);
    v("MeshButton", MeshButton);
    v("AnimController", AnimController);
    v("Doors", Doors);
    v.Message("EventEndStateUp", &LaserTrigger::EventEndStateUp);
    v.Message("EventEndStateDown", &LaserTrigger::EventEndStateDown);
  }

 private:
  void UpdateState();

  engine::Material* MatButton = nullptr;
};
