// The singleton that owns the main scene's panels.
#pragma once

#include "core/singleton/singleton.h"
#include "ui/bar_room.h"
#include "ui/main_panel.h"
#include "ui/panel_lose.h"

class UIManager : public Orvane::Core::Runtime::Singleton::Singleton<UIManager> {
 public:
  engine::Ref<::MainPanel> MainPanel;
  engine::Ref<::PanelLose> PanelLose;
  engine::Ref<::BarRoom> BarRoom;

  template <class V>
  void Reflect(V& v) {
    v("MainPanel", MainPanel);
    v("PanelLose", PanelLose);
    v("BarRoom", BarRoom);
  }

 protected:
  void Init() override;

 private:
  void RegisterStateScene();
};
