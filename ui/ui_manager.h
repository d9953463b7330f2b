// The singleton that owns the main scene's panels and switches them with the scene state; the
// HUD's room bar shows each count of the crowd's followers the level announces.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/singleton/singleton.h"
#include "engine/base/message_broker.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_view.h"
#include "ui/bar_room.h"
#include "ui/main_panel.h"
#include "ui/panel_completed.h"
#include "ui/panel_lose.h"
#include "ui/safe_area.h"
#include "vocabulary/game_enums.h"

class UIManager : public Orvane::Core::Runtime::Singleton::Singleton<UIManager> {
 public:
  // Off: a result is applied at once, without its panel
  bool showGameOver = false;
  bool showMainUI = false;
  engine::Ref<::MainPanel> MainPanel;
  engine::Ref<::PanelCompleted> PanelCompleted;
  engine::Ref<::PanelLose> PanelLose;
  engine::Ref<engine::CanvasGroup> groupMainPanel;
  engine::Ref<engine::CanvasGroup> groupCompleted;
  engine::Ref<engine::CanvasGroup> groupLose;
  engine::Ref<::BarRoom> BarRoom;
  std::vector<engine::Ref<SafeArea>> safeAreas;

  void Start() override;
  void OnDestroy() override;
  void SetShowMainUI(bool show);
  void SetShowGameOver(bool show);
  void ShowButtons(bool) {}
  // The win of a level that this many crewmates reached the ship in
  void ShowCompleted(int32_t crewmates);
  void ShowLose();
  // Collects every safe-area adapter of the loaded scenes
  void GetAllSafeArea();

  template <class V>
  void Reflect(V& v) {
    v("background", background);
    v("showGameOver", showGameOver);
    v("showMainUI", showMainUI);
    v("MainPanel", MainPanel);
    v("PanelCompleted", PanelCompleted);
    v("PanelLose", PanelLose);
    v("groupMainPanel", groupMainPanel);
    v("groupCompleted", groupCompleted);
    v("groupLose", groupLose);
    v("BarRoom", BarRoom);
  }

 protected:
  void Init() override;

 private:
  // Call once per manager: each call adds two more subscriptions, and this class removes none, so
  // a repeat would run the handlers twice per message.
  void RegisterStateScene();
  void OnStateScene(StateScene state);
  // Modes other than Level and Object leave the bar's scale as it is.
  void OnTypeGamePlay(TypeGamePlay mode);
  // After GameConfig.timedelayLose seconds of unscaled time
  void AfterResultDelay(std::function<void(UIManager&)> show);

  engine::Ref<engine::UIView> background;
  std::vector<engine::Subscription> subscriptions_;
};
