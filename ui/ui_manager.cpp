#include "ui/ui_manager.h"

#include "engine/message_broker.h"
#include "game/game_enums.h"

void UIManager::Init() {
  RegisterStateScene();
}

void UIManager::RegisterStateScene() {
  auto& broker = engine::MessageBroker::Default();
  // Subscribed once for the application; the handle keeps a dead manager from being reached
  engine::Ref<UIManager> self(this);
  broker.Subscribe<StateScene>([self](const StateScene& state) {
    if (!self || (state != StateScene::Main && state != StateScene::GamePlay)) return;
    const bool playing = state == StateScene::GamePlay;
    if (self->PanelLose) self->PanelLose->Hide();
    if (self->BarRoom) self->BarRoom->gameObject().SetActive(playing);
    if (!self->MainPanel) return;
    if (playing) {
      self->MainPanel->Hide();
    } else {
      self->MainPanel->Show();
    }
  });
  broker.Subscribe<TypeGamePlay>([self](const TypeGamePlay& mode) {
    if (!self || !self->BarRoom) return;
    if (mode == TypeGamePlay::Level) self->BarRoom->transform().SetLocalScale(glm::vec3(1.0f));
    if (mode == TypeGamePlay::Object) self->BarRoom->transform().SetLocalScale(glm::vec3(0.0f));
  });
}
