#include "game/game_controller.h"

#include "actors/level_controller.h"
#include "engine/base/message_broker.h"
#include "engine/scene/describe.h"
#include "game/game_enums.h"
#include "game/game_manager.h"

namespace {
enum JoystickSlot { kPointerDown, kPointerUp };
}

void GameController::Start() {
  RegisterStateScene();
  LoadLevel();
}

void GameController::RegisterStateScene() {
  auto& broker = engine::MessageBroker::Default();
  // Disposed when the controller goes; the handle also keeps a message published while it is
  // being destroyed from reaching it
  engine::Ref<GameController> self(this);
  subscriptions_.push_back(broker.Subscribe<StateScene>([self](const StateScene& state) {
    if (!self) return;
    if (state == StateScene::GamePlay && self->Joystick) self->Joystick->SetEnabled(true);
  }));
  subscriptions_.push_back(broker.Subscribe<TypeGamePlay>([self](const TypeGamePlay& mode) {
    if (!self) return;
    if (mode == TypeGamePlay::Level) self->IsCanMove = true;
    if (mode == TypeGamePlay::Object) self->IsCanMove = false;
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
  engine::MessageBroker::Default().Publish(StateScene::Main);
  auto manager = GameManager::Instance();
  CurrentLevel = manager ? manager->LoadLevel() : nullptr;
  if (!CurrentLevel) {
    engine::Log::Error(engine::Describe(*this) + ": the level could not be loaded");
    return;
  }
  CurrentLevel->Init();
  const int level = manager->PlayerProfile->ResourceProfile.Level;
  world().events().Emit("level_loaded",
                        {{"level", level}, {"template", manager->LevelData->TemplateIndex(level)}});
}

void GameController::LoadLevel(int delta) {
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
