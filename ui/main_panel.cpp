/*
 * Publishes the start of play and reports the main panel's changes of visibility, leaving the
 * showing itself to BaseUI.
 */
#include "ui/main_panel.h"

#include <fmt/format.h>

#include "engine/base/message_broker.h"
#include "engine/world.h"
#include "vocabulary/game_enums.h"

void MainPanel::DisplayLevel(int level) {
  if (txtLevel) txtLevel->text = fmt::format("LEVEL {0}", level);
}

void MainPanel::TapToplay() {
  world().messages().Publish(StateScene::GamePlay);
  Hide();
}

void MainPanel::Show() {
  const bool wasVisible = IsVisible();
  BaseUI::Show();
  // Comparing before and after means that showing an already visible panel emits no second event.
  if (!wasVisible && IsVisible()) world().events().Emit("panel_shown", {{"panel", "Main"}});
}

void MainPanel::Hide() {
  const bool wasVisible = IsVisible();
  BaseUI::Hide();
  if (wasVisible && !IsVisible()) world().events().Emit("panel_hidden", {{"panel", "Main"}});
}
