/*
 * Opens a door after the mini-game chosen by its TypeDoor. A crewmate entering the trigger starts
 * the request, and both mini-games receive the same callback, which ends in SetCompleted. Unlike
 * DoorSecurity, Start leaves IsCompleted alone, so a door marked completed in content ignores
 * crewmates from the beginning.
 */
#include "mechanisms/door_trigger.h"

#include "engine/physics/collider.h"
#include "engine/world.h"
#include "mechanisms/door_wiring.h"
#include "mechanisms/object_trigger_controller.h"
#include "vocabulary/collision_tags.h"

void DoorTrigger::Start() {
  wired_ = CheckDoorWiring(*this, BasicZone, AnimController);
}

void DoorTrigger::OnTriggerEnter(engine::Collider& other) {
  if (IsCompleted || other.gameObject().tag() != Tags::Crewmate || !wired_) return;
  auto controller = ObjectTriggerController::Instance();
  if (!controller) return;
  // A handle rather than a raw pointer, because the controller may call back after the door is
  // gone.
  engine::Ref<DoorTrigger> self(this);
  auto callback = [self] {
    if (self) self->SetCompleted();
  };
  switch (TypeDoor) {
    // The leading :: is needed because the member TypeDoor hides the enum of the same name inside
    // the class.
    case ::TypeDoor::Switch:
      controller->HienThiMoKhoaCua(callback);
      break;
    case ::TypeDoor::Swipe:
      controller->HienThiQuetThe(callback);
      break;
  }
}

void DoorTrigger::SetCompleted() {
  // The controller keeps its callback, so a later mini-game may call an open door again
  const bool opening = !IsCompleted;
  // Needs no null checks here: only a wired door passes this callback on.
  AnimController->SetTrigger("Open");
  IsCompleted = true;
  BasicZone->SetActive(false);
  if (opening) world().events().Emit("door_opened", {{"name", name()}});
}
