/*
 * Turns scene-state, gameplay-mode and crewmate-count messages into visible UI. Init subscribes to
 * the three message types and OnDestroy disposes the subscriptions. Results arrive by direct calls
 * instead: ShowCompleted and ShowLose either apply the outcome at once or schedule its panel,
 * depending on showGameOver. Panel, bar and group references may be unset, so each is tested
 * before use.
 */
#include "ui/ui_manager.h"

#include "actors/game_manager.h"
#include "engine/anim/tween_manager.h"
#include "engine/base/message_broker.h"
#include "engine/world.h"
#include "vocabulary/game_enums.h"
#include "vocabulary/level_messages.h"

namespace {
// Works through alpha and input only, so the group's object stays active.
void SetGroup(const engine::Ref<engine::CanvasGroup>& group, bool show) {
  if (!group) return;
  group->interactable = show;
  group->alpha = show ? 1.0f : 0.0f;
}
}  // namespace

void UIManager::Init() {
  RegisterStateScene();
}

void UIManager::Start() {
  // The shared backdrop waits off screen until a view asks for it
  if (background) background->Hide(true);
}

void UIManager::RegisterStateScene() {
  auto& broker = world().messages();
  // Disposed when the manager goes; the handle also keeps a message published while it is being
  // destroyed from reaching it
  engine::Ref<UIManager> self(this);
  subscriptions_.push_back(broker.Subscribe<StateScene>([self](const StateScene& state) {
    if (self) self->OnStateScene(state);
  }));
  subscriptions_.push_back(broker.Subscribe<TypeGamePlay>([self](const TypeGamePlay& mode) {
    if (self) self->OnTypeGamePlay(mode);
  }));
  subscriptions_.push_back(broker.Subscribe<CrewmateCount>([self](const CrewmateCount& count) {
    if (self && self->BarRoom) self->BarRoom->DisplayCrewmateSelect(count.count);
  }));
}

void UIManager::OnDestroy() {
  for (engine::Subscription& subscription : subscriptions_) subscription.Dispose();
  subscriptions_.clear();
}

void UIManager::OnStateScene(StateScene state) {
  if (state != StateScene::Main && state != StateScene::GamePlay) return;
  const bool playing = state == StateScene::GamePlay;
  // Both states begin without a result on screen, so the two result panels go whichever state was
  // announced.
  if (PanelCompleted) PanelCompleted->Hide();
  if (PanelLose) PanelLose->Hide();
  // Activation is separate from the scale set in OnTypeGamePlay: the bar shows only while it is
  // active and its scale is not 0.
  if (BarRoom) BarRoom->gameObject().SetActive(playing);
  if (!MainPanel) return;
  if (playing) {
    MainPanel->Hide();
  } else {
    MainPanel->Show();
  }
}

void UIManager::OnTypeGamePlay(TypeGamePlay mode) {
  if (!BarRoom) return;
  if (mode == TypeGamePlay::Level) BarRoom->transform().SetLocalScale(glm::vec3(1.0f));
  if (mode == TypeGamePlay::Object) BarRoom->transform().SetLocalScale(glm::vec3(0.0f));
}

void UIManager::SetShowMainUI(bool show) {
  showMainUI = show;
  // OnTypeGamePlay writes this same scale, so the later of the two calls decides it.
  if (BarRoom) BarRoom->transform().SetLocalScale(glm::vec3(show ? 1.0f : 0.0f));
  SetGroup(groupMainPanel, show);
}

void UIManager::SetShowGameOver(bool show) {
  showGameOver = show;
  SetGroup(groupCompleted, show);
  SetGroup(groupLose, show);
}

void UIManager::ShowCompleted(int32_t crewmates) {
  // The switch is read now, not when the delay ends, so changing it later does not cancel a panel
  // already scheduled.
  if (!showGameOver) {
    if (PanelCompleted) PanelCompleted->OnClickNext();
    return;
  }
  // The count is captured by value because the callback can run after this call has returned.
  AfterResultDelay([crewmates](UIManager& ui) {
    if (ui.PanelCompleted) ui.PanelCompleted->Show(crewmates);
  });
}

void UIManager::ShowLose() {
  if (!showGameOver) {
    if (PanelLose) PanelLose->OnClickRetry();
    return;
  }
  AfterResultDelay([](UIManager& ui) {
    if (ui.PanelLose) ui.PanelLose->Show();
  });
}

void UIManager::GetAllSafeArea() {
  // Cleared first so that a repeated call does not list the same areas twice.
  safeAreas.clear();
  for (SafeArea* area : world().FindObjectsOfType<SafeArea>(true)) safeAreas.emplace_back(area);
}

void UIManager::AfterResultDelay(std::function<void(UIManager&)> show) {
  auto manager = GameManager::Instance();
  // Without a game manager or its config the delay is 0, but the panel still goes through the
  // tween manager.
  const float delay = manager && manager->GameConfig ? manager->GameConfig->timedelayLose : 0.0f;
  engine::Ref<UIManager> self(this);
  world()
      .tweens()
      .DelayedCall(delay,
                   [self, show = std::move(show)] {
                     // A manager destroyed during the delay drops the pending panel.
                     if (self) show(*self);
                   })
      .SetUpdate(true);
}
