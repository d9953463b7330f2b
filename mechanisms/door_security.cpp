/*
 * Runs a door that opens through the card swipe. Start checks the wiring and closes the door, a
 * crewmate entering the trigger asks ObjectTriggerController for the mini-game, and the callback
 * given to it opens the door. SetCompleted uses the animator and zone unchecked, which holds
 * because an unwired door never hands out that callback.
 */
#include "mechanisms/door_security.h"

#include "engine/world.h"
#include "mechanisms/door_wiring.h"
#include "mechanisms/object_trigger_controller.h"
#include "vocabulary/collision_tags.h"

void DoorSecurity::Start() {
  wired_ = CheckDoorWiring(*this, BasicZone, AnimController);
  Default();
}

// Overrides an IsCompleted set in content, so this door starts closed in any case. Empty collider
// entries are skipped, as the wiring check does not cover them.
void DoorSecurity::Default() {
  IsCompleted = false;
  for (const engine::Ref<engine::Collider>& collider : Colliders) {
    if (collider) collider->SetEnabled(true);
  }
}

void DoorSecurity::OnTriggerEnter(engine::Collider& other) {
  if (IsCompleted || other.gameObject().tag() != Tags::Crewmate || !wired_) return;
  auto controller = ObjectTriggerController::Instance();
  if (!controller) return;
  // The controller can hold the callback longer than the door lives, so it captures a handle and
  // tests it instead of using a raw pointer.
  engine::Ref<DoorSecurity> self(this);
  controller->HienThiQuetThe([self] {
    if (self) self->SetCompleted();
  });
}

void DoorSecurity::SetCompleted() {
  // The controller keeps its callback, so a later mini-game may call an open door again
  const bool opening = !IsCompleted;
  AnimController->SetTrigger("Open");
  IsCompleted = true;
  BasicZone->SetActive(false);
  for (const engine::Ref<engine::Collider>& collider : Colliders) {
    if (collider) collider->SetEnabled(false);
  }
  // A repeated call replays the trigger and switches but logs the opening only once.
  if (opening) world().events().Emit("door_opened", {{"name", name()}});
}
