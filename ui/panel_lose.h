// The lose panel: shown the moment no crewmate follows the crowd any more.
#pragma once

#include "engine/component.h"

class PanelLose : public engine::Component {
 public:
  void Show();
  void Hide();

  template <class V>
  void Reflect(V&) {}
};
