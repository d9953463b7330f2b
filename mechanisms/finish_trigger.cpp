#include "mechanisms/finish_trigger.h"

#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "actors/level_controller.h"
#include "engine/anim/tween_manager.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/world.h"
#include "game/game_controller.h"
#include "ui/ui_manager.h"
#include "vocabulary/collision_tags.h"

void FinishTrigger::Start() {
  if (AnimController) AnimController->SetTrigger("Idle");
}

void FinishTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().tag() != Tags::Crewmate || !trnRoot) return;
  auto* crewmate = other.gameObject().GetComponentInParent<CrewmateHandler>();
  if (!crewmate) return;
  engine::Ref<FinishTrigger> self(this);
  crewmate->Finish(*trnRoot, [self] {
    if (self) self->OnCrewmateInside();
  });
}

void FinishTrigger::OnCrewmateInside() {
  auto controller = GameController::Instance();
  LevelController* level = controller ? controller->CurrentLevel.get() : nullptr;
  if (level && level->CheckAllCrewmateComplete() && level->BeginTakeOff()) ActionFly(*level);
}

void FinishTrigger::ActionFly(LevelController& level) {
  if (level.CrowdController) level.CrowdController->Show(false);
  if (AnimController) AnimController->SetTrigger("Fly");
  world().events().Emit("spaceship_takeoff");
  world()
      .tweens()
      .DelayedCall(kPanelDelay,
                   [] {
                     if (auto ui = UIManager::Instance(); ui && ui->PanelCompleted)
                       ui->PanelCompleted->Show();
                   })
      .SetUpdate(true)
      .SetTarget(this);
}
