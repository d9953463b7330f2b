/*
 * Skip asks the ad manager for a rewarded video, and the reward callback leads to OnRewarded,
 * which publishes the skip request and then tracks the reward.
 */
#include "ui/ui_game_play.h"

#include "engine/base/log.h"
#include "engine/base/message_broker.h"
#include "engine/scene/describe.h"
#include "engine/world.h"
#include "services/ads/ad_manager.h"
#include "services/tracking/tracking_event.h"
#include "services/tracking/tracking_manager.h"
#include "services/tracking/tracking_paramater.h"
#include "vocabulary/level_messages.h"

void UIGamePlay::Skip() {
  auto ads = Orvane::Ads::AdManager::Instance();
  if (!ads) {
    engine::Log::Warning(engine::Describe(*this) +
                         ": no AdManager to show the rewarded video of the skip");
    return;
  }
  // The HUD may be destroyed before the reward arrives, so the callback holds a Ref and tests it;
  // a late reward then does nothing.
  ads->ShowRewardedVideo([self = engine::Ref<UIGamePlay>(this)] {
    if (self) self->OnRewarded();
  });
}

void UIGamePlay::OnRewarded() {
  using namespace Orvane::Tracking;
  world().messages().Publish(LevelRequest{LevelRequest::Kind::OnClickSkip});
  TrackingManager::TrackEvent(TrackingEvent::Event_Reward_Completed, TrackingParamater::Ads_Place,
                              TrackingParamater::GamePlay);
}
