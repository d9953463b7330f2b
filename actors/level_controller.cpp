/*
 * Starts a level, then settles its outcome from the crewmates' states. The recount and the
 * take-off share one flag, so whichever ends the level first shuts the other out. Counts are still
 * published after that.
 */
#include "actors/level_controller.h"

#include <utility>

#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "actors/imposter_handler.h"
#include "engine/base/message_broker.h"
#include "engine/world.h"
#include "vocabulary/game_enums.h"
#include "vocabulary/level_messages.h"

void LevelController::Init(engine::Ref<engine::VirtualJoystick> joystick) {
  world().messages().Publish(TypeGamePlay::Level);
  if (CrowdController) CrowdController->Init(std::move(joystick));
}

void LevelController::UpdateCrewmate() {
  // Saved before the reset, so that a fall from 1 to 0 differs from staying at 0.
  const int32_t before = TotalCrewmateSelect;
  TotalCrewmateSelect = 0;
  for (const auto& crewmate : Crewmates) {
    if (crewmate && crewmate->State == StateCrewmate::Select) ++TotalCrewmateSelect;
  }
  auto& broker = world().messages();
  broker.Publish(CrewmateCount{TotalCrewmateSelect});
  // An idle crewmate killed before anyone joined loses nothing: only losing the last follower does
  if (TotalCrewmateSelect != 0 || before == 0 || ended_) return;
  ended_ = true;
  broker.Publish(LevelOutcome::Lost);
}

// Reads the states directly, so it needs no recount first; an empty list gives true.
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
  // Emptied first, so that listing again adds no duplicates.
  Crewmates.clear();
  for (CrewmateHandler* crewmate : gameObject().GetComponentsInChildren<CrewmateHandler>(true)) {
    Crewmates.emplace_back(crewmate);
  }
  Imposters.clear();
  for (ImposterHandler* imposter : gameObject().GetComponentsInChildren<ImposterHandler>(true)) {
    Imposters.emplace_back(imposter);
  }
}
