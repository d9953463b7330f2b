/*
 * Moves the shared hand through a press-and-drag loop until the player steers. Each scene-state
 * message ends a lesson in progress, and GamePlay may then begin one. The HandController's tap
 * loop changes the pictures, while Update here computes the position from the time since shownAt_,
 * so both must start together.
 */
#include "ui/hand/drag_tutorial.h"

#include <algorithm>
#include <cmath>

#include "actors/game_manager.h"
#include "engine/platform/input_router.h"
#include "engine/render/renderer.h"
#include "engine/ui/virtual_joystick.h"
#include "engine/world.h"
#include "ui/hand/hand_controller.h"
#include "vocabulary/game_enums.h"

void DragTutorial::Start() {
  // The handler checks this reference because a message may arrive after the component is gone.
  engine::Ref<DragTutorial> self(this);
  subscription_ = world().messages().Subscribe<StateScene>([self](const StateScene& state) {
    if (!self) return;
    // Ending first makes a repeated GamePlay restart the lesson instead of adding a second tap
    // loop.
    self->End();
    if (state == StateScene::GamePlay) self->Begin();
  });
}

void DragTutorial::OnDestroy() {
  subscription_.Dispose();
}

void DragTutorial::Begin() {
  auto manager = GameManager::Instance();
  if (learnt_ || !manager || !manager->PlayerProfile ||
      manager->PlayerProfile->ResourceProfile.Level != level)
    return;
  auto hand = HandController::Instance();
  if (!hand) return;
  hand->ShowHand(PressPoint(), handType);
  hand->SetHandShadow(true);
  teaching_ = true;
  shownAt_ = time().time;
}

void DragTutorial::End() {
  if (!teaching_) return;
  teaching_ = false;
  if (auto hand = HandController::Instance()) {
    hand->StopHandClick();
    // StopHandClick leaves this flag set; clearing it makes the hand ignore later position
    // updates.
    hand->isShowHand = false;
  }
}

void DragTutorial::Update() {
  if (!teaching_) return;
  // The joystick the player's presses steer the crowd with
  const auto* joystick =
      engine::VirtualJoystick::GetJoystick(world(), engine::InputRouter::kJoystickName);
  if (joystick && joystick->IsHeld()) {
    // Begin tests this flag, so later GamePlay messages show no hand.
    learnt_ = true;
    End();
    return;
  }
  auto hand = HandController::Instance();
  if (!hand) return;
  // In step with the hand's tap loop: still while the finger is up, sliding while it is down
  const float cycle = HandController::kLoopUpSeconds + HandController::kLoopDownSeconds;
  const float phase = static_cast<float>(std::fmod(time().time - shownAt_, cycle));
  // The loop lasts 0.9 s. At phase 0.65, down is 0.5 and the eased slide 0.75; with a dragShare of
  // 0.12 on a screen 1000 high, the hand sits 90 above the press point.
  const float down = std::clamp(
      (phase - HandController::kLoopUpSeconds) / HandController::kLoopDownSeconds, 0.0f, 1.0f);
  const float slide = 1.0f - (1.0f - down) * (1.0f - down);
  const glm::vec2 screen = engine::Renderer::ScreenSizeOf(objectWorld());
  hand->UpdateHandPos(PressPoint() - glm::vec2(0.0f, dragShare * screen.y * slide));
}

glm::vec2 DragTutorial::PressPoint() const {
  const glm::vec2 screen = engine::Renderer::ScreenSizeOf(objectWorld());
  return pressAt * screen;
}
