#include "ui/ui_game_play.h"

#include "game/game_controller.h"

void UIGamePlay::Skip() {
  // Granted at once until rewarded videos are served
  OnRewarded();
}

void UIGamePlay::OnRewarded() {
  if (auto controller = GameController::Instance()) controller->OnClickSkip();
}
