// Opens and closes the debug level panel with F1; the panel starts hidden, so a normal run
// never shows it. `--debug` opens it at start.
#pragma once

#include "engine/scene/component.h"

class DebugPanelKey : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;

  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("panel", panel);
  }
};
