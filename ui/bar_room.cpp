/*
 * Writes the count as x3 for three and passes retry clicks to the game controller.
 */
#include "ui/bar_room.h"

#include <fmt/format.h>

#include "game/game_controller.h"

void BarRoom::DisplayCrewmateSelect(int count) {
  if (txtCrewmate) txtCrewmate->text = fmt::format("x{0}", count);
}

void BarRoom::OnClickRetry() {
  if (auto controller = GameController::Instance()) controller->Retry();
}
