// The main panel over a freshly loaded level: shows the level number and starts play.
#pragma once

#include "engine/ui/text.h"
#include "ui/base_ui.h"

class MainPanel : public BaseUI {
 public:
  engine::Ref<engine::Text> txtLevel;

  void Start() override { SetInfor(); }
  void SetInfor() { Show(); }
  void DisplayLevel(int level);
  // Bound to the play control
  void TapToplay();
  void OnHide() { Hide(); }

  void Show() override;
  void Hide() override;

  template <class V>
  void Reflect(V& v) {
    BaseUI::Reflect(v);
    v("txtLevel", txtLevel);
    v.Message("TapToplay", &MainPanel::TapToplay);
  }
};
