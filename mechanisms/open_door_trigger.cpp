#include "mechanisms/open_door_trigger.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/scene/describe.h"
#include "engine/scene/game_object.h"
#include "mechanisms/object_trigger_controller.h"

void OpenDoorTrigger::Init() {
  IsCompleted = false;
  gameObject().SetActive(true);
  engine::Ref<OpenDoorTrigger> self(this);
  for (size_t i = 0; i < buttons.size(); ++i) {
    const engine::Ref<DoorButton>& button = buttons[i];
    if (!button) {
      engine::Log::Error(engine::Describe(*this) + ": buttons[" + std::to_string(i) +
                         "] is missing; it counts as pressed");
      continue;
    }
    button->LoadPositionStart();
    button->callback = [self] {
      if (self) self->CheckCompleted();
    };
  }
  // With nothing left to press no button will ever call back, so the panel is solved now
  CheckCompleted();
}

void OpenDoorTrigger::CheckCompleted() {
  // A missing button cannot be pressed; waiting for it would lock the crowd in for good
  IsCompleted = std::all_of(
      buttons.begin(), buttons.end(),
      [](const engine::Ref<DoorButton>& button) { return !button || button->IsCompleted; });
  if (!IsCompleted) return;
  // With three entries, one of them missing, the second press gets here.
  if (auto controller = ObjectTriggerController::Instance()) controller->Completed();
}
