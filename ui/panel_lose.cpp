/*
 * Each button handler publishes its level request first and hides the panel last. Showing a panel
 * that is already visible, or hiding one that is not, emits no event.
 */
#include "ui/panel_lose.h"

#include "engine/base/message_broker.h"
#include "engine/world.h"
#include "services/tracking/tracking_event.h"
#include "services/tracking/tracking_manager.h"
#include "services/tracking/tracking_paramater.h"
#include "ui/ui_manager.h"
#include "vocabulary/level_messages.h"

void PanelLose::Show() {
  // Read before View->Show(), since afterwards a first showing could not be told from a repeated
  // one.
  const bool wasVisible = View && View->IsVisible();
  if (View) View->Show();
  if (!wasVisible) world().events().Emit("panel_shown", {{"panel", "Lose"}});
}

void PanelLose::Hide() {
  const bool wasVisible = View && View->IsVisible();
  if (View) View->Hide();
  if (wasVisible) world().events().Emit("panel_hidden", {{"panel", "Lose"}});
}

void PanelLose::OnClickRetry() {
  if (auto ui = UIManager::Instance(); ui && ui->MainPanel) ui->MainPanel->SetInfor();
  // Handlers run before Publish returns, so the reload request has been dealt with by the time the
  // panel hides.
  world().messages().Publish(LevelRequest{LevelRequest::Kind::Reload});
  Hide();
}

void PanelLose::OnSkip() {
  using namespace Orvane::Tracking;
  world().messages().Publish(LevelRequest{LevelRequest::Kind::NextLevel});
  TrackingManager::TrackEvent(TrackingEvent::Event_Reward_Completed, TrackingParamater::Ads_Place,
                              TrackingParamater::Lose);
  Hide();
}
