#include "game/game_controller.h"

#include "actors/game_manager.h"
#include "actors/level_controller.h"
#include "engine/base/message_broker.h"
#include "engine/scene/describe.h"
#include "engine/world.h"
#include "ui/ui_manager.h"
#include "vocabulary/game_enums.h"

namespace {
// Slots tell this object's two handlers apart, so OnDisable can remove exactly what OnEnable
// added.
enum JoystickSlot { kPointerDown, kPointerUp };
}

void GameController::Init() {
  auto& broker = world().messages();
  engine::Ref<GameController> self(this);
  subscriptions_.push_back(broker.Subscribe<LevelRequest>([self](const LevelRequest& request) {
    if (self) self->OnLevelRequest(request);
  }));
  subscriptions_.push_back(broker.Subscribe<LevelOutcome>([self](const LevelOutcome& outcome) {
    if (self) self->OnLevelOutcome(outcome);
  }));
}

void GameController::Start() {
  RegisterStateScene();
  LoadLevel();
}

void GameController::RegisterStateScene() {
  auto& broker = world().messages();
  // Disposed when the controller goes; the handle also keeps a message published while it is
  // being destroyed from reaching it
  engine::Ref<GameController> self(this);
  subscriptions_.push_back(broker.Subscribe<StateScene>([self](const StateScene& state) {
    if (!self) return;
    if (state == StateScene::GamePlay && self->Joystick) self->Joystick->SetEnabled(true);
  }));
}

void GameController::OnDestroy() {
  for (engine::Subscription& subscription : subscriptions_) subscription.Dispose();
  subscriptions_.clear();
}

void GameController::OnEnable() {
  if (!Joystick) return;
  Joystick->OnPointerDown.Add(this, kPointerDown, [this] { OnJoystickPointerDown(); });
  Joystick->OnPointerUp.Add(this, kPointerUp, [this] { OnJoystickPointerUp(); });
}

void GameController::OnDisable() {
  if (!Joystick) return;
  Joystick->OnPointerDown.Remove(this, kPointerDown);
  Joystick->OnPointerUp.Remove(this, kPointerUp);
}

void GameController::LoadLevel() {
  // The old level goes at once: exactly one level object exists after every load
  if (CurrentLevel) world().DestroyImmediate(&CurrentLevel->gameObject());
  // The main panel waits for the tap to play with the joystick off, as at the first start: a
  // finger still steering from the last level (a retry tapped with another) lets go of it
  SetStateJoystick(false);
  world().messages().Publish(StateScene::Main);
  auto manager = GameManager::Instance();
  // The main panel names the level about to be made
  if (manager && manager->LevelData) {
    if (auto ui = UIManager::Instance(); ui && ui->MainPanel) {
      ui->MainPanel->DisplayLevel(manager->PlayerProfile->ResourceProfile.Level);
    }
  }
  CurrentLevel = manager ? manager->LoadLevel() : nullptr;
  if (!CurrentLevel) {
    engine::Log::Error(engine::Describe(*this) + ": the level could not be loaded");
    return;
  }
  CurrentLevel->Init(Joystick);
  const int level = manager->PlayerProfile->ResourceProfile.Level;
  world().events().Emit("level_loaded",
                        {{"level", level}, {"template", manager->LevelData->TemplateIndex(level)}});
}

void GameController::LoadLevel(int delta) {
  // The number changes before the load and stays changed if the load fails.
  if (auto manager = GameManager::Instance())
    manager->PlayerProfile->ResourceProfile.ChangeLevel(delta);
  LoadLevel();
}

void GameController::Retry() {
  LoadLevel();
}

void GameController::NextLevel() {
  LoadLevel(1);
}

void GameController::Prev() {
  LoadLevel(-1);
}

void GameController::OnClickSkip() {
  NextLevel();
}

void GameController::SetStateJoystick(bool enabled) {
  if (Joystick) Joystick->SetEnabled(enabled);
}

void GameController::OnLevelRequest(const LevelRequest& request) {
  switch (request.kind) {
    case LevelRequest::Kind::Reload:
      LoadLevel();
      break;
    case LevelRequest::Kind::Retry:
      Retry();
      break;
    case LevelRequest::Kind::NextLevel:
      NextLevel();
      break;
    case LevelRequest::Kind::Prev:
      Prev();
      break;
    case LevelRequest::Kind::OnClickSkip:
      OnClickSkip();
      break;
    case LevelRequest::Kind::Jump:
      LoadLevel(request.delta);
      break;
  }
}

void GameController::OnLevelOutcome(LevelOutcome outcome) {
  auto ui = UIManager::Instance();
  if (outcome == LevelOutcome::Lost) {
    SetStateJoystick(false);
    if (ui && ui->PanelLose) ui->PanelLose->Show();
  } else if (outcome == LevelOutcome::Won) {
    if (ui && ui->PanelCompleted) {
      ui->PanelCompleted->Show(CurrentLevel ? CurrentLevel->TotalCrewmateSelect : 0);
    }
  }
}
