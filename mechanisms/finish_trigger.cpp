/*
 * Brings crewmates into the ship and ends the level with a win. Each crewmate entering the trigger
 * is sent to trnRoot with a callback, and each callback checks whether the whole crowd is done.
 * The call that finds it complete starts the take-off, which publishes the win after a delay.
 */
#include "mechanisms/finish_trigger.h"

#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "actors/level_controller.h"
#include "engine/anim/tween_manager.h"
#include "engine/base/message_broker.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/world.h"
#include "vocabulary/collision_tags.h"
#include "vocabulary/level_messages.h"

void FinishTrigger::Start() {
  if (AnimController) AnimController->SetTrigger("Idle");
}

void FinishTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().tag() != Tags::Crewmate || !trnRoot) return;
  // Searches the parents too, since the collider may sit on a child of the crewmate's object.
  auto* crewmate = other.gameObject().GetComponentInParent<CrewmateHandler>();
  if (!crewmate) return;
  engine::Ref<FinishTrigger> self(this);
  crewmate->Finish(*trnRoot, [self] {
    if (self) self->OnCrewmateInside();
  });
}

void FinishTrigger::OnCrewmateInside() {
  LevelController* level = GetComponentInParent<LevelController>();
  // The order matters: BeginTakeOff is asked only once all crewmates are complete, and its refusal
  // keeps ActionFly from running.
  if (level && level->CheckAllCrewmateComplete() && level->BeginTakeOff()) ActionFly(*level);
}

void FinishTrigger::ActionFly(LevelController& level) {
  if (level.CrowdController) level.CrowdController->Show(false);
  if (AnimController) AnimController->SetTrigger("Fly");
  world().events().Emit("spaceship_takeoff");
  // The win is published after kPanelDelay rather than at once, leaving time for the "Fly"
  // animation before listeners such as GameController react.
  world()
      .tweens()
      .DelayedCall(kPanelDelay, [this] { world().messages().Publish(LevelOutcome::Won); })
      .SetUpdate(true)
      .SetTarget(this);
}
