/*
 * Plays the main scene's result panels through taps on named controls and checks the gold, level,
 * visibility and event lines that follow. SetUp builds the world, hooks its event log, adds a
 * tracking manager and loads the scene; the tests then open panels directly or through the UI
 * manager, let time pass and tap. Several waits run with the time scale at zero, to show that a
 * delay follows real time and not game time. Player gold is mostly read just before a tap and
 * compared as a difference, so a test does not depend on the starting amount.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "actors/crowd_controller.h"
#include "actors/game_manager.h"
#include "actors/level_controller.h"
#include "engine/render/renderer.h"
#include "engine/scene/object_path.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/virtual_joystick.h"
#include "game/game_controller.h"
#include "game_world.h"
#include "sdk/ads/ad_mediation_sdk.h"
#include "services/ads/ad_manager.h"
#include "services/tracking/tracking_manager.h"
#include "ui/ui_manager.h"
#include "vocabulary/collision_tags.h"

namespace {

// The shipped game scene with its panels, driven the way a player drives it: taps on controls
class ResultPanelsTest : public GameWorldTest {
 protected:
  // The observer is in place before the scene loads, so the main panel's first appearance is
  // recorded too. A failed load here ends the set-up, and the test framework then skips the test
  // body.
  void SetUp() override {
    MakeWorld();
    world_->events().SetObserver([this](const nlohmann::ordered_json& line) {
      const std::string name = line["event"];
      if (name == "panel_shown" || name == "panel_hidden") panelEvents.push_back(line);
      // The tracker's name is matched as well as the event's, so one reward is counted from a
      // single tracker's line.
      if (name == "analytics" && line["tracker"] == "Firebase" &&
          line["name"] == "reward_completed") {
        trackEvents.push_back(line["params"]["ad_position"]);
      }
    });
    // The boot scene's tracking manager, which the skips report through
    Orvane::Tracking::TrackingManager::SetEnableUserDataCollected(true);
    {
      engine::World::BuildScope scope(*world_);
      world_->CreateGameObject("TrackingManager")
          .AddComponent<Orvane::Tracking::TrackingManager>()
          .trackerTypes = {Orvane::Tracking::TrackerType::Firebase};
    }
    ASSERT_TRUE(world_->scenes().LoadScene(SceneIndex::Main));
    Step();
    ui = UIManager::Instance().get();
    panel = ui->PanelCompleted.get();
  }

  // The path is looked up again for each tap, so no pointer to a control is held across a level
  // change. The result tells apart a click, a control that is visible but locked, and one that is
  // not active.
  engine::TapResult Tap(std::string_view path) {
    engine::EventSystem events(*world_);
    return events.Tap(engine::FindObjectByPath(*world_, path));
  }
  // Seconds of game time at the fixed step
  void Wait(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }
  // Reads through the game manager on each call, so a test sees the current record and not a copy.
  ResourceProfile& Profile() { return GameManager::Instance()->PlayerProfile->ResourceProfile; }
  // As if the crowd reached the ship with this many crewmates
  void Win(int crewmates) { panel->Show(crewmates); }
  // Also false when a parent of the button is inactive, as with a hidden panel.
  bool ContinueShown() { return panel->btContinue->gameObject().activeInHierarchy(); }
  // As if the last follower of the crowd had just died
  void Lose() {
    // The count is set to one first, so a single update is enough to lose, whatever size the crowd
    // had.
    Level().TotalCrewmateSelect = 1;
    Level().UpdateCrewmate();
  }

  // Both pointers refer to objects of the loaded scene, which this fixture does not own. They stay
  // usable across level reloads because only the level object is replaced.
  UIManager* ui = nullptr;
  PanelCompleted* panel = nullptr;
  std::vector<nlohmann::ordered_json> panelEvents;
  std::vector<std::string> trackEvents;
};

// Each crewmate is worth 100 gold: 4 give 400, tripled to 1200. The label is still between the two
// after 0.5 s and has arrived after 1.1 s.
TEST_F(ResultPanelsTest, TripledGoldIsCreditedOnContinue) {
  Win(4);
  EXPECT_EQ(panel->txtGold->text, "400");
  EXPECT_EQ(Tap("PanelCompleted/X3"), engine::TapResult::Clicked);
  Wait(0.5f);
  const int midway = std::stoi(panel->txtGold->text);
  EXPECT_GT(midway, 400);
  EXPECT_LT(midway, 1200) << "the label counts up";
  Wait(0.6f);
  EXPECT_EQ(panel->txtGold->text, "1200");
  EXPECT_EQ(Tap("PanelCompleted/X3"), engine::TapResult::NotInteractable) << "x3 is taken once";
  // Brings the time since the panel opened to 0.5 + 0.6 + 1.0 = 2.1 s, past the two seconds before
  // Continue can be tapped.
  Wait(1.0f);
  const int gold = Profile().Gold;
  ASSERT_EQ(Tap("PanelCompleted/Continue"), engine::TapResult::Clicked);
  EXPECT_EQ(Profile().Gold, gold + 1200);
  EXPECT_EQ(Profile().Level, 2);
}

TEST_F(ResultPanelsTest, ContinueAppearsAfterTwoUnscaledSecondsAndCreditsTheGoldOfThatMoment) {
  // At scale zero game time stands still, so a Continue button that waited on it would not appear
  // at all.
  world_->time().timeScale = 0.0f;
  Win(4);
  Wait(1.9f);
  EXPECT_FALSE(ContinueShown()) << "continue waits 2 s";
  EXPECT_EQ(Tap("PanelCompleted/Continue"), engine::TapResult::Inactive);
  Wait(0.2f);
  EXPECT_TRUE(ContinueShown()) << "the wait ignores the time scale";
  world_->time().timeScale = 1.0f;

  // The multiplier is taken late, with Continue already on screen, so the tap on Continue can land
  // in the middle of the count-up. The credit is then the untripled 400, neither the 1200 to come
  // nor the number the label has reached.
  ASSERT_EQ(Tap("PanelCompleted/X3"), engine::TapResult::Clicked);
  Wait(0.3f);
  const int gold = Profile().Gold;
  ASSERT_EQ(Tap("PanelCompleted/Continue"), engine::TapResult::Clicked);
  EXPECT_EQ(Profile().Gold, gold + 400) << "the count-up had not finished";
}

TEST_F(ResultPanelsTest, EveryWinOffersTheMultiplierAgain) {
  Win(2);
  ASSERT_EQ(Tap("PanelCompleted/X3"), engine::TapResult::Clicked);
  Wait(2.1f);
  ASSERT_EQ(Tap("PanelCompleted/Continue"), engine::TapResult::Clicked);
  Wait(0.5f);
  // The same panel object is shown a second time, so showing it has to make the used multiplier
  // available again and replace the old amount with 300.
  Win(3);
  EXPECT_EQ(panel->txtGold->text, "300");
  EXPECT_EQ(Tap("PanelCompleted/X3"), engine::TapResult::Clicked);
}

// Zero crewmates is a valid win: the panel still opens, Continue still works and the gold does not
// move.
TEST_F(ResultPanelsTest, AWinWithoutCrewmatesShowsAndCreditsNothing) {
  Win(0);
  EXPECT_EQ(panel->txtGold->text, "0");
  Wait(2.1f);
  const int gold = Profile().Gold;
  ASSERT_EQ(Tap("PanelCompleted/Continue"), engine::TapResult::Clicked);
  EXPECT_EQ(Profile().Gold, gold);
}

TEST_F(ResultPanelsTest, PanelEventsNameThePanelAndItsGold) {
  // The main panel was already recorded as shown during SetUp, so this tap adds its hiding as the
  // second entry.
  Tap("MainPanel/Play");
  Win(3);
  Wait(2.1f);
  Tap("PanelCompleted/Continue");
  std::vector<std::string> seen;
  for (const auto& line : panelEvents) {
    std::string entry = line["event"].get<std::string>() + " " + line["panel"].get<std::string>();
    // Main panel lines carry no gold, so the amount is added just where the field exists. The
    // completed panel reports its 300 both when shown and when hidden.
    if (line.contains("gold")) entry += " " + std::to_string(line["gold"].get<int>());
    seen.push_back(entry);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"panel_shown Main", "panel_hidden Main",
                                            "panel_shown Completed 300",
                                            "panel_hidden Completed 300", "panel_shown Main"}));
}

// Nothing is stepped between the loss and the checks, so the panel must open within the same call.
// The result delay belongs to the UI manager's ShowLose, which this path does not wait for.
TEST_F(ResultPanelsTest, ALossOpensTheLosePanelAtOnce) {
  Tap("MainPanel/Play");
  Lose();
  EXPECT_TRUE(ui->PanelLose->View->IsVisible());
  EXPECT_FALSE(GameController::Instance()->Joystick->enabled());
}

TEST_F(ResultPanelsTest, RetryReloadsTheLevelAndSkipAdvancesIt) {
  struct Case {
    const char* control;
    int level;
  };
  // The cases share one world, so their order matters: the retry stays on level 1, the skip moves
  // to level 2, and the last retry has to stay on 2.
  for (const Case& c :
       {Case{"PanelLose/Retry", 1}, Case{"PanelLose/Skip", 2}, Case{"BarRoom/Retry", 2}}) {
    SCOPED_TRACE(c.control);
    Tap("MainPanel/Play");
    Lose();
    Wait(0.5f);
    // The handle tests false once its object is gone, which is how the check below sees that the
    // level was really rebuilt and not just reset.
    engine::Ref<LevelController> before = GameController::Instance()->CurrentLevel;
    ASSERT_EQ(Tap(c.control), engine::TapResult::Clicked);
    EXPECT_EQ(Profile().Level, c.level);
    EXPECT_FALSE(before) << "a new level object replaces the old one";
    EXPECT_TRUE(ui->MainPanel->IsVisible());
    EXPECT_FALSE(ui->PanelLose->View->IsVisible());
    Wait(0.5f);
  }
}

TEST_F(ResultPanelsTest, TheLoseSkipReportsTheRewardOfTheLosePanel) {
  Tap("MainPanel/Play");
  Lose();
  Wait(0.5f);
  ASSERT_EQ(Tap("PanelLose/Skip"), engine::TapResult::Clicked);
  // Comparing the whole list also proves that the reward was reported once and under no other
  // position.
  EXPECT_EQ(trackEvents, std::vector<std::string>{"lose"});
}

TEST_F(ResultPanelsTest, TheInGameSkipWaitsForAWatchedRewardedVideo) {
  Tap("MainPanel/Play");
  // The network initialises and loads its first ads
  Wait(1.6f);
  // Looks the crowd up afresh on each call, because a skip replaces the level and the crowd in it.
  auto crowd = [] { return GameController::Instance()->CurrentLevel->CrowdController; };
  // The early close comes first because it leaves the level running, so the second pass can skip
  // from the same play. It also finds the list of rewards still empty.
  for (bool watch : {false, true}) {
    SCOPED_TRACE(watch ? "watched" : "closed early");
    const int level = Profile().Level;
    ASSERT_EQ(Tap("UIGamePlay/Skip"), engine::TapResult::Clicked);
    EXPECT_EQ(Profile().Level, level) << "the skip waits for the ad";
    EXPECT_EQ(world_->time().timeScale, 0.0f) << "the game is paused under the ad";
    EXPECT_EQ(Tap("AdOverlay/Close"), engine::TapResult::Inactive) << "not closable at once";
    // After 3.1 s the ad can be closed but has earned nothing; after 8.1 s it has earned the skip.
    // The ad keeps its own time, since the game's time scale is zero while it is open.
    Wait(watch ? 8.1f : 3.1f);
    ASSERT_EQ(Tap("AdOverlay/Close"), engine::TapResult::Clicked);
    Wait(0.1f);
    EXPECT_EQ(world_->time().timeScale, 1.0f);
    EXPECT_EQ(Profile().Level, watch ? level + 1 : level);
    EXPECT_EQ(trackEvents,
              watch ? std::vector<std::string>{"game_Play"} : std::vector<std::string>{});
    if (!watch) {
      // Still playing the level, and the joystick still steers
      auto* joystick = GameController::Instance()->Joystick.get();
      ASSERT_TRUE(joystick->enabled());
      const glm::vec3 before = crowd()->transform().position();
      joystick->PointerDown({0, 0});
      for (int i = 0; i < 20; ++i) {
        // The drag is repeated before each step to hold the stick at its full radius. The check
        // below measures how far the crowd went and not in which direction.
        joystick->Drag({0, -joystick->ScreenRadius()});
        Step();
      }
      joystick->PointerUp();
      EXPECT_GT(glm::distance(crowd()->transform().position(), before), 0.5f);
      // The next rewarded ad loads at the next load check
      Wait(7.0f);
    }
  }
}

TEST_F(ResultPanelsTest, AShownBannerKeepsTheGamesUiClearOfItsStrip) {
  // The network initialises and creates the banner
  Wait(1.0f);
  auto* hud =
      engine::FindObjectByPath(*world_, "Canvas/Hud")->GetComponent<engine::RectTransform>();
  // The anchor is a fraction of the screen height. Zero here means that the banner, though
  // created, does not push the interface up until it is shown.
  ASSERT_EQ(hud->anchorMin.y, 0.0f);
  Orvane::Ads::AdManager::Instance()->ShowBanner(Orvane::Ads::BannerPos::Bottom);
  Step();
  const auto banner = sdk::AdMediationSdk::Find(*world_)->BannerScreenRect();
  ASSERT_TRUE(banner);
  const float screenHeight = static_cast<float>(engine::Renderer::ScreenSizeOf(*world_).y);
  // The strip's share of the screen becomes the lower edge: a banner 90 pixels high on a 900 pixel
  // screen would lift the anchor to 0.1.
  EXPECT_NEAR(hud->anchorMin.y, banner->height / screenHeight, 1e-4f);
  EXPECT_GT(hud->anchorMin.y, 0.0f);
  Orvane::Ads::AdManager::Instance()->HideBanner(Orvane::Ads::BannerPos::Bottom);
  Step();
  EXPECT_EQ(hud->anchorMin.y, 0.0f);
}

TEST_F(ResultPanelsTest, WithoutResultPanelsResultsApplyAtOnce) {
  // With the result panels switched off, the UI manager applies a win or a loss inside the call
  // itself.
  ui->SetShowGameOver(false);
  Tap("MainPanel/Play");
  engine::Ref<LevelController> lost = GameController::Instance()->CurrentLevel;
  ui->ShowLose();
  EXPECT_FALSE(lost) << "a loss replays the level at once";
  EXPECT_EQ(Profile().Level, 1);
  EXPECT_TRUE(ui->MainPanel->IsVisible());
  // Waits past the delay that the panel would have had, to show that no delayed opening was left
  // pending.
  Wait(GameManager::Instance()->GameConfig->timedelayLose + 0.1f);
  EXPECT_FALSE(ui->PanelLose->View->IsVisible()) << "nor later";
  // Showing the panel for 2 crewmates sets its gold to 200, and hiding it credits nothing.
  // ShowCompleted(3) then pays that 200, not 300, because the panel is not shown again to work out
  // a new amount.
  Win(2);
  panel->Hide();
  Wait(0.5f);
  const int gold = Profile().Gold;
  ui->ShowCompleted(3);
  EXPECT_EQ(Profile().Level, 2);
  EXPECT_EQ(Profile().Gold, gold + 200) << "the gold of the panel's last showing";
}

TEST_F(ResultPanelsTest, WithResultPanelsTheyOpenAfterTheUnscaledResultDelay) {
  const float delay = GameManager::Instance()->GameConfig->timedelayLose;
  // The checks below look 0.2 s before the delay ends and 0.1 s after it, so the delay must be
  // clearly longer than 0.2 s for the first of them to mean anything.
  ASSERT_GE(delay, 0.5f) << "the shipped delay, long enough to tell from none";
  world_->time().timeScale = 0.0f;
  ui->ShowLose();
  Wait(delay - 0.2f);
  EXPECT_FALSE(ui->PanelLose->View->IsVisible()) << "the lose panel waits";
  Wait(0.3f);
  EXPECT_TRUE(ui->PanelLose->View->IsVisible());
  ui->ShowCompleted(2);
  Wait(delay - 0.2f);
  EXPECT_FALSE(panel->View->IsVisible()) << "the level-complete panel waits";
  Wait(0.3f);
  EXPECT_TRUE(panel->View->IsVisible());
  EXPECT_EQ(panel->txtGold->text, "200") << "the gold of the crewmates it was shown for";
}

TEST_F(ResultPanelsTest, GroupSwitchesFadeAndLockTheirPanels) {
  ui->SetShowMainUI(false);
  EXPECT_EQ(ui->groupMainPanel->alpha, 0.0f);
  EXPECT_EQ(ui->BarRoom->transform().localScale(), glm::vec3(0.0f));
  // The button is still active but its group is locked, so the tap reports NotInteractable and not
  // Inactive.
  EXPECT_EQ(Tap("MainPanel/Play"), engine::TapResult::NotInteractable);
  ui->SetShowMainUI(true);
  // The two switches are independent: with the result panels locked, Play on the main panel still
  // takes the last tap.
  ui->SetShowGameOver(false);
  EXPECT_EQ(ui->groupCompleted->alpha, 0.0f);
  EXPECT_FALSE(ui->groupLose->interactable);
  EXPECT_EQ(Tap("MainPanel/Play"), engine::TapResult::Clicked);
}

TEST_F(ResultPanelsTest, ScriptPathsReachEveryControl) {
  for (const char* path :
       {"MainPanel/Play", "PanelCompleted/X3", "PanelCompleted/Continue", "PanelLose/Retry",
        "PanelLose/Skip", "BarRoom/Retry", "UIGamePlay/Skip"}) {
    // The lookup also finds inactive objects, so controls on panels that are not open can be
    // checked without opening them.
    engine::GameObject* object = engine::FindObjectByPath(*world_, path);
    ASSERT_NE(object, nullptr) << path;
    EXPECT_NE(object->GetComponent<engine::Selectable>(), nullptr) << path;
  }
}

}  // namespace
