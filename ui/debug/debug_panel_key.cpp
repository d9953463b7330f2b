/*
 * Flips the wired panel's active state when F1 goes down.
 */
#include "ui/debug/debug_panel_key.h"

#include "engine/world.h"

void DebugPanelKey::Update() {
  if (panel && world().keyboard().GetKeyDown(engine::Key::F1))
    panel->SetActive(!panel->activeSelf());
}
