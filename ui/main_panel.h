// The main panel over a freshly loaded level: shows the level number.
#pragma once

#include "engine/text.h"

class MainPanel : public engine::Component {
 public:
  engine::Ref<engine::Text> txtLevel;

  void DisplayLevel(int level);

  template <class V>
  void Reflect(V& v) {
    v("txtLevel", txtLevel);
  }
};
