// The main panel over a freshly loaded level: shows the level number and starts play.
#pragma once

#include "engine/text.h"

class MainPanel : public engine::Component {
 public:
  engine::Ref<engine::Text> txtLevel;

  void DisplayLevel(int level);
  // Bound to the play control
  void TapToplay();
  void Show();
  void Hide();

  template <class V>
  void Reflect(V& v) {
    v("txtLevel", txtLevel);
  }
};
