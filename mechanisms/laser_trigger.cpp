/*
 * Switches a plate's gates when its sinking animation ends, not at the first touch. Start checks
 * the wiring and applies the authored IsEnable. After that each EventEndStateDown flips it, and
 * UpdateState passes the result to the button's tint and the gates.
 */
#include "mechanisms/laser_trigger.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/world.h"
#include "mechanisms/wiring_check.h"

void LaserTrigger::Start() {
  WiringCheck wiring(*this);
  RequirePlateWiring(wiring);
  wiring.Require(static_cast<bool>(MeshButton), "no MeshButton, so its tint cannot show");
  wiring.Require(!Doors.empty(), "no gates in Doors");
  wiring.RequireAll(Doors, "a missing gate in Doors");
  wiring.Report();
  // Stays null without MeshButton, which UpdateState allows for, so the gates still switch.
  if (MeshButton) MatButton = &MeshButton->OwnMaterial(world().resources());
  UpdateState();
}

void LaserTrigger::LogContact(const engine::Collider& by, bool pressed) {
  engine::Log::Info(pressed ? fmt::format("{0} Down", by.gameObject().GetInstanceID()) : "Up");
}

// Rising leaves the gates as they are.
void LaserTrigger::EventEndStateUp() {
  engine::Log::Info("Event Up");
}

void LaserTrigger::EventEndStateDown() {
  // Starting from false, the first sinking turns the gates on and the second turns them off.
  IsEnable = !IsEnable;
  UpdateState();
}

void LaserTrigger::UpdateState() {
  if (MatButton) MatButton->color = IsEnable ? ColorEnable : ColorDisable;
  for (const auto& door : Doors) {
    if (door) door->UpdateState(IsEnable);
  }
}
