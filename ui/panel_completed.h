// The level-complete panel: the gold the crowd earned, an x3 multiplier and continue.
#pragma once

#include <cstdint>

#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_view.h"

class PanelCompleted : public engine::Component {
 public:
  static constexpr int32_t kGoldPerCrewmate = 100;
  static constexpr float kContinueDelay = 2.0f;
  // Length of the count-up; Gold keeps the untripled amount until it ends.
  static constexpr float kX3Seconds = 1.0f;

  engine::Ref<engine::UIView> View;
  engine::Ref<engine::Text> txtGold;
  engine::Ref<engine::Selectable> btnX3;
  engine::Ref<engine::Button> btContinue;
  // What continuing will credit
  int32_t Gold = 200;
  engine::Ref<engine::ParticleSystem> effect;

  void Awake() override;
  // The win of a level that this many crewmates reached the ship in
  void Show(int32_t crewmates);
  void Hide();
  void OnClickX3();
  void OnClickNext();

  template <class V>
  void Reflect(V& v) {
    v("View", View);
    v("txtGold", txtGold);
    v("btnX3", btnX3);
    v("btContinue", btContinue);
    v("Gold", Gold);
    v("effect", effect);
    v.Message("OnClickX3", &PanelCompleted::OnClickX3);
    v.Message("OnClickNext", &PanelCompleted::OnClickNext);
  }

 private:
  // Changes the label and leaves Gold alone, which lets the count-up show amounts that are not yet
  // credited.
  void DisplayGold(int32_t value);

  // Taken from the object by Awake, or added there if absent. Its interactable flag is the lock
  // OnClickNext closes and Show opens.
  engine::Ref<engine::CanvasGroup> Group;
};
