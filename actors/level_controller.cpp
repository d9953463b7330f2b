#include "actors/level_controller.h"

#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "actors/imposter_handler.h"
#include "engine/base/message_broker.h"
#include "game/game_controller.h"
#include "game/game_enums.h"
#include "ui/ui_manager.h"

void LevelController::Init() {
  world().messages().Publish(TypeGamePlay::Level);
  if (CrowdController) CrowdController->Init();
}

void LevelController::UpdateCrewmate() {
  const int32_t before = TotalCrewmateSelect;
  TotalCrewmateSelect = 0;
  for (const auto& crewmate : Crewmates) {
    if (crewmate && crewmate->State == StateCrewmate::Select) ++TotalCrewmateSelect;
  }
  auto ui = UIManager::Instance();
  if (ui && ui->BarRoom) ui->BarRoom->DisplayCrewmateSelect(TotalCrewmateSelect);
  // An idle crewmate killed before anyone joined loses nothing: only losing the last follower does
  if (TotalCrewmateSelect != 0 || before == 0 || ended_) return;
  ended_ = true;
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

bool LevelController::BeginTakeOff() {
  if (ended_) return false;
  ended_ = true;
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
