#include "ui/ui_game_play.h"

#include "engine/base/log.h"
#include "game/game_controller.h"
#include "services/ads/ad_manager.h"
#include "ui/reward_report.h"

void UIGamePlay::Skip() {
  auto ads = Orvane::Ads::AdManager::Instance();
  if (!ads) {
    engine::Log::Warning("UIGamePlay: no AdManager to show the rewarded video of the skip");
    return;
  }
  ads->ShowRewardedVideo([self = engine::Ref<UIGamePlay>(this)] {
    if (self) self->OnRewarded();
  });
}

void UIGamePlay::OnRewarded() {
  if (auto controller = GameController::Instance()) controller->OnClickSkip();
  ReportRewardCompleted(world(), "game_Play");
}
