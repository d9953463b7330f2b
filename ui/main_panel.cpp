#include "ui/main_panel.h"

#include <fmt/format.h>

#include "engine/message_broker.h"
#include "engine/world.h"
#include "game/game_enums.h"

void MainPanel::DisplayLevel(int level) {
  if (txtLevel) txtLevel->text = fmt::format("LEVEL {0}", level);
}

void MainPanel::TapToplay() {
  engine::MessageBroker::Default().Publish(StateScene::GamePlay);
  Hide();
}

void MainPanel::Show() {
  gameObject().SetActive(true);
  world().events().Emit("panel_shown", {{"panel", "main"}});
}

void MainPanel::Hide() {
  gameObject().SetActive(false);
}
