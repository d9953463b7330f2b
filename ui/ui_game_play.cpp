#include "ui/ui_game_play.h"

#include "game/game_controller.h"
#include "services/tracking/tracking_event.h"
#include "services/tracking/tracking_manager.h"
#include "services/tracking/tracking_paramater.h"

void UIGamePlay::Skip() {
  // Granted at once until rewarded videos are served
  OnRewarded();
}

void UIGamePlay::OnRewarded() {
  using namespace Orvane::Tracking;
  if (auto controller = GameController::Instance()) controller->OnClickSkip();
  TrackingManager::TrackEvent(TrackingEvent::Event_Reward_Completed, TrackingParamater::Ads_Place,
                              TrackingParamater::GamePlay);
}
