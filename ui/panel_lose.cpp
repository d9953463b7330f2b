#include "ui/panel_lose.h"

#include "engine/world.h"

void PanelLose::Show() {
  gameObject().SetActive(true);
  world().events().Emit("panel_shown", {{"panel", "lose"}});
}

void PanelLose::Hide() {
  gameObject().SetActive(false);
}
