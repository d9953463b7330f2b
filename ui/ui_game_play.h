// The in-game HUD's skip control: skips the level the player is stuck on once a rewarded video
// has granted its reward.
#pragma once

#include "engine/scene/component.h"

class UIGamePlay : public engine::Component {
 public:
  // Bound to the skip control
  void Skip();

  template <class V>
  void Reflect(V& v) {
    v.Message("Skip", &UIGamePlay::Skip);
  }

 private:
  void OnRewarded();
};
