// A pressure plate that drives spike traps: when the crowd marker or an enemy's trigger volume
// has sunk it, its traps rise; when it has come back up, they sink again.
#pragma once

#include <vector>

#include "mechanisms/pressure_plate.h"
#include "mechanisms/trap_object.h"

class TrapTrigger : public PressurePlate {
 public:
  std::vector<engine::Ref<TrapObject>> ListTrapObject;

  void Start() override;
  // Animation events at the ends of the plate's rising and sinking animations
  void EventEndStateUp();
  void EventEndStateDown();

  template <class V>
  void Reflect(V& v) {
    PressurePlate::Reflect(v);
    v("ListTrapObject", ListTrapObject);
    v.Message("EventEndStateUp", &TrapTrigger::EventEndStateUp);
    v.Message("EventEndStateDown", &TrapTrigger::EventEndStateDown);
  }

 private:
  void LogContact(const engine::Collider& by, bool pressed) override;
  void UpdateState();
};
