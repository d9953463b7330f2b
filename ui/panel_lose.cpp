/*
 * Shows and hides the lose view and handles the two ways out of it. Retry brings the main panel
 * back and calls LoadLevel, while skip calls NextLevel and tracks a completed reward; both hide
 * the panel last.
 */
#include "ui/panel_lose.h"

#include "engine/world.h"
#include "game/game_controller.h"
#include "services/tracking/tracking_event.h"
#include "services/tracking/tracking_manager.h"
#include "services/tracking/tracking_paramater.h"
#include "ui/ui_manager.h"

void PanelLose::Show() {
  const bool wasVisible = View && View->IsVisible();
  if (View) View->Show();
  // Without a View wasVisible is false, so Show still emits its event while Hide emits none.
  if (!wasVisible) world().events().Emit("panel_shown", {{"panel", "Lose"}});
}

void PanelLose::Hide() {
  const bool wasVisible = View && View->IsVisible();
  if (View) View->Hide();
  if (wasVisible) world().events().Emit("panel_hidden", {{"panel", "Lose"}});
}

void PanelLose::OnClickRetry() {
  if (auto ui = UIManager::Instance(); ui && ui->MainPanel) ui->MainPanel->SetInfor();
  if (auto controller = GameController::Instance()) controller->LoadLevel();
  Hide();
}

void PanelLose::OnSkip() {
  using namespace Orvane::Tracking;
  if (auto controller = GameController::Instance()) controller->NextLevel();
  TrackingManager::TrackEvent(TrackingEvent::Event_Reward_Completed, TrackingParamater::Ads_Place,
                              TrackingParamater::Lose);
  Hide();
}
