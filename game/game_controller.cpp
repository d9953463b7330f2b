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
  // The subscriptions live as long as the application; a handle keeps a later scene's
  // controller from being reached through a dead one
  engine::Ref<GameController> self(this);
  broker.Subscribe<StateScene>([self](const StateScene& state) {
    if (!self) return;
    if (state == StateScene::GamePlay && self->Joystick) self->Joystick->SetEnabled(true);
  });
  broker.Subscribe<TypeGamePlay>([self](const TypeGamePlay& mode) {
    if (!self) return;
    if (mode == TypeGamePlay::Level) self->IsCanMove = true;
    if (mode == TypeGamePlay::Object) self->IsCanMove = false;
  });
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
