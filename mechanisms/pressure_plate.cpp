/*
 * Turns contacts into the animator triggers "Down" and "Up"; subclasses react later, from
 * animation events.
 */
#include "mechanisms/pressure_plate.h"

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "mechanisms/wiring_check.h"
#include "vocabulary/collision_tags.h"

namespace {

bool PressesPlate(const engine::Collider& other) {
  const std::string& tag = other.gameObject().tag();
  return tag == Tags::Player || tag == Tags::TriggerEnemy;
}

}  // namespace

void PressurePlate::OnTriggerEnter(engine::Collider& other) {
  if (!PressesPlate(other)) return;
  LogContact(other, true);
  if (AnimController) AnimController->SetTrigger("Down");
}

void PressurePlate::OnTriggerExit(engine::Collider& other) {
  // Same filter as on entering, so a crewmate stepping off cannot raise a plate it never sank.
  if (!PressesPlate(other)) return;
  if (AnimController) AnimController->SetTrigger("Up");
  LogContact(other, false);
}

// Only collects problems: the subclass's Start adds its own and calls Report. MeshButton is not
// demanded, since a plate can be pressed without one.
void PressurePlate::RequirePlateWiring(WiringCheck& wiring) const {
  wiring.RequireTriggerVolume();
  wiring.Require(static_cast<bool>(AnimController), "no AnimController, so it cannot be pressed");
}
