// The HUD's gold counter: counts up or down to the player's gold whenever it changes.
#pragma once

#include <cstdint>

#include "engine/ui/text.h"
#include "vocabulary/game_events.h"

class BarCoin : public engine::Component {
 public:
  static constexpr float kCountSeconds = 0.3f;

  engine::Ref<engine::Text> txCoin;

  void Start() override;
  void OnDisable() override;

  template <class V>
  void Reflect(V& v) {
    v("txCoin", txCoin);
  }

 private:
  void OnChangeGold(ChangeGold& event);
  void Show(int32_t value);
  void Display();

  // The value on the label, on its way to the player's gold
  int32_t gold = 0;
};
