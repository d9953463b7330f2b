/*
 * Moves the number on the label towards a target with a tween. Start takes the first target from
 * the player's profile and ChangeGold events bring the later ones, all through Show, which writes
 * `gold` and the label at each step.
 */
#include "ui/bar_coin.h"

#include <fmt/format.h>

#include <cmath>

#include "actors/game_manager.h"
#include "core/events/event_manager.h"
#include "engine/anim/tween_manager.h"
#include "engine/world.h"

using Orvane::Core::Runtime::EventManager::EventDelegate;
using Orvane::Core::Runtime::EventManager::EventManager;

void BarCoin::Start() {
  EventManager::Instance().AddListener(EventDelegate<ChangeGold>(this, &BarCoin::OnChangeGold));
  if (auto manager = GameManager::Instance(); manager && manager->PlayerProfile) {
    // Set before Show, so the first display starts at the profile's amount and does not count up
    // from 0.
    gold = manager->PlayerProfile->ResourceProfile.Gold;
  }
  Show(gold);
}

void BarCoin::OnDisable() {
  EventManager::Instance().RemoveListener(EventDelegate<ChangeGold>(this, &BarCoin::OnChangeGold));
}

void BarCoin::OnChangeGold(ChangeGold& event) {
  Show(event.Gold);
}

void BarCoin::Show(int32_t value) {
  auto& tweens = world().tweens();
  // Two tweens would both write `gold`. If a count from 100 to 200 is at 150 when 300 arrives, the
  // new one runs from 150 to 300.
  tweens.Kill(this);
  tweens
      .To([this] { return static_cast<float>(gold); },
          [this](float counted) {
            gold = static_cast<int32_t>(std::lround(counted));
            Display();
          },
          static_cast<float>(value), kCountSeconds)
      .SetTarget(this);
  // Fills the label at once, without waiting for the tween's first step.
  Display();
}

void BarCoin::Display() {
  if (txCoin) txCoin->text = fmt::format("{0}", gold);
}
