/*
 * Drives traps opposite to their plate: once it has sunk, UpdateState calls SetUp on each, and
 * once it has risen they get SetDown.
 */
#include "mechanisms/trap_trigger.h"

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "mechanisms/wiring_check.h"

void TrapTrigger::Start() {
  // A plate without traps is allowed: it still sinks and rises
  WiringCheck wiring(*this);
  RequirePlateWiring(wiring);
  // An empty list passes, since RequireAll looks only for null entries.
  wiring.RequireAll(ListTrapObject, "a missing trap in ListTrapObject");
  wiring.Report();
}

// Ignores the direction: press and release both log the tag of what touched the plate.
void TrapTrigger::LogContact(const engine::Collider& by, bool) {
  engine::Log::Info(by.gameObject().tag());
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
