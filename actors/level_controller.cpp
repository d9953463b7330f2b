#include "actors/level_controller.h"

#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "actors/imposter_handler.h"
#include "engine/base/message_broker.h"
#include "game/game_controller.h"
#include "game/game_enums.h"
#include "ui/ui_manager.h"

void LevelController::Init() {
  engine::MessageBroker::Default().Publish(TypeGamePlay::Level);
  if (CrowdController) CrowdController->Init();
}

void LevelController::UpdateCrewmate() {
  TotalCrewmateSelect = 0;
  for (const auto& crewmate : Crewmates) {
    if (crewmate && crewmate->State == StateCrewmate::Select) ++TotalCrewmateSelect;
  }
  auto ui = UIManager::Instance();
  if (ui && ui->BarRoom) ui->BarRoom->DisplayCrewmateSelect(TotalCrewmateSelect);
  if (TotalCrewmateSelect != 0) return;
  if (auto controller = GameController::Instance(); controller && controller->Joystick) {
    controller->Joystick->SetEnabled(false);
  }
  if (ui && ui->PanelLose) ui->PanelLose->Show();
}

bool LevelController::CheckAllCrewmateComplete() const {
  for (const auto& crewmate : Crewmates) {
    if (crewmate && crewmate->State == StateCrewmate::Select) return false;
  }
  return true;
}

void LevelController::GetInfo() {
  Crewmates.clear();
  for (CrewmateHandler* crewmate : gameObject().GetComponentsInChildren<CrewmateHandler>(true)) {
    Crewmates.emplace_back(crewmate);
  }
  Imposters.clear();
  for (ImposterHandler* imposter : gameObject().GetComponentsInChildren<ImposterHandler>(true)) {
    Imposters.emplace_back(imposter);
  }
}
