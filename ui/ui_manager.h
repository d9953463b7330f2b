// The singleton that owns the main scene's panels.
#pragma once

#include "core/singleton/singleton.h"
#include "ui/main_panel.h"

class UIManager : public Orvane::Core::Runtime::Singleton::Singleton<UIManager> {
 public:
  engine::Ref<::MainPanel> MainPanel;

  template <class V>
  void Reflect(V& v) {
    v("MainPanel", MainPanel);
  }

 protected:
  void Init() override {}
};
