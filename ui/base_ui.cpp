#include "ui/base_ui.h"

#include "engine/scene/game_object.h"

void BaseUI::Awake() {
  // Content may leave the view out: it is the one on the panel's own object
  if (!view) view = engine::Ref<engine::UIView>(GetComponent<engine::UIView>());
}

bool BaseUI::IsVisible() const {
  return view && view->IsVisible();
}

void BaseUI::Show() {
  if (view) view->Show();
}

void BaseUI::Hide() {
  if (view) view->Hide();
}
