/*
 * Turns the number of crewmates into gold, shows it, and credits it when the player continues.
 * Gold is the amount owed throughout: Show sets it, the multiplier triples it once its count-up
 * completes, and OnClickNext pays it out.
 */
#include "ui/panel_completed.h"

#include <fmt/format.h>

#include "actors/game_manager.h"
#include "engine/anim/tween_manager.h"
#include "engine/base/message_broker.h"
#include "engine/world.h"
#include "ui/ui_manager.h"
#include "vocabulary/level_messages.h"

void PanelCompleted::Awake() {
  Group = GetComponent<engine::CanvasGroup>();
  if (!Group) Group = &gameObject().AddComponent<engine::CanvasGroup>();
}

void PanelCompleted::Show(int32_t crewmates) {
  // Seven crewmates earn 700, replacing whatever amount was there.
  Gold = crewmates * kGoldPerCrewmate;
  DisplayGold(Gold);
  if (btnX3) {
    btnX3->gameObject().SetActive(true);
    // Every win offers the multiplier anew
    btnX3->interactable = true;
  }
  if (txtGold) txtGold->gameObject().SetActive(true);
  if (btContinue) btContinue->gameObject().SetActive(false);
  if (View) View->Show();
  if (Group) Group->interactable = true;
  if (effect) effect->Play();
  world().events().Emit("panel_shown", {{"panel", "Completed"}, {"gold", Gold}});

  auto& tweens = world().tweens();
  // The delayed button and the count-up both carry this panel as target, so leftovers from an
  // earlier showing end here.
  tweens.Kill(this);
  tweens
      .DelayedCall(kContinueDelay,
                   [this] {
                     if (btContinue) btContinue->gameObject().SetActive(true);
                   })
      .SetUpdate(true)
      .SetTarget(this);
}

void PanelCompleted::Hide() {
  const bool wasVisible = View && View->IsVisible();
  if (View) View->Hide();
  if (wasVisible) world().events().Emit("panel_hidden", {{"panel", "Completed"}, {"gold", Gold}});
}

void PanelCompleted::OnClickX3() {
  // Gold stays unchanged during the count-up; only the text moves. From 200, a factor of 2.5
  // displays 500, and completion sets Gold to 600.
  const int32_t base = Gold;
  world()
      .tweens()
      .To([] { return 1.0f; },
          [this, base](float factor) { DisplayGold(static_cast<int32_t>(base * factor)); }, 3.0f,
          kX3Seconds)
      .SetTarget(this)
      .OnComplete([this] { Gold = Gold * 3; });
  // A second press would start another count-up and triple the amount again.
  if (btnX3) btnX3->interactable = false;
}

void PanelCompleted::OnClickNext() {
  // Disabled before paying, so that another press does not credit the gold twice; Show enables the
  // group again.
  if (Group) Group->interactable = false;
  // The gold of this moment: continuing during the count-up credits the untripled amount
  const int32_t credit = Gold;
  if (auto manager = GameManager::Instance(); manager && manager->PlayerProfile) {
    manager->PlayerProfile->ResourceProfile.ChangeGold(credit);
  }
  world().messages().Publish(LevelRequest{LevelRequest::Kind::NextLevel});
  if (auto ui = UIManager::Instance(); ui && ui->MainPanel) ui->MainPanel->SetInfor();
  Hide();
}

void PanelCompleted::DisplayGold(int32_t value) {
  if (txtGold) txtGold->text = fmt::format("{0}", value);
}
