// A pressure plate that switches laser gates: the crowd marker or an enemy's trigger volume sinks
// it, and every completed sinking toggles its gates. Its button shows whether they are on.
#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "mechanisms/door_laser.h"
#include "mechanisms/pressure_plate.h"

class LaserTrigger : public PressurePlate {
 public:
  bool IsEnable = false;
  glm::vec4 ColorEnable{1.0f, 0.2f, 0.2f, 1.0f};
  glm::vec4 ColorDisable{0.3f, 0.9f, 0.4f, 1.0f};
  std::vector<engine::Ref<DoorLaser>> Doors;

  void Start() override;
  // Animation events at the ends of the plate's "Up" and "Down" animations
  void EventEndStateUp();
  void EventEndStateDown();

  template <class V>
  void Reflect(V& v) {
    v("IsEnable", IsEnable);
    v("ColorEnable", ColorEnable);
    v("ColorDisable", ColorDisable);
    PressurePlate::Reflect(v);
    v("Doors", Doors);
    v.Message("EventEndStateUp", &LaserTrigger::EventEndStateUp);
    v.Message("EventEndStateDown", &LaserTrigger::EventEndStateDown);
  }

 private:
  void LogContact(const engine::Collider& by, bool pressed) override;
  void UpdateState();

  engine::Material* MatButton = nullptr;
};
