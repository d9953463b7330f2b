#include "mechanisms/trap_trigger.h"

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "mechanisms/plate_contact.h"
#include "mechanisms/wiring_check.h"

void TrapTrigger::Start() {
  // A plate without traps is allowed: it still sinks and rises
  WiringCheck wiring(*this);
  wiring.RequireTriggerVolume();
  wiring.Require(static_cast<bool>(AnimController), "no AnimController, so it cannot be pressed");
  wiring.RequireAll(ListTrapObject, "a missing trap in ListTrapObject");
  wiring.Report();
}

void TrapTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!PressesPlate(other)) return;
  engine::Log::Info(other.gameObject().tag());
  if (AnimController) AnimController->SetTrigger("Down");
}

void TrapTrigger::OnTriggerExit(engine::Collider& other) {
  if (!PressesPlate(other)) return;
  if (AnimController) AnimController->SetTrigger("Up");
  engine::Log::Info(other.gameObject().tag());
}

void TrapTrigger::EventEndStateDown() {
  UpdateState();
}

void TrapTrigger::EventEndStateUp() {
  for (const auto& trap : ListTrapObject) {
    if (trap) trap->SetDown();
  }
}

void TrapTrigger::UpdateState() {
  for (const auto& trap : ListTrapObject) {
    if (trap) trap->SetUp();
  }
}
