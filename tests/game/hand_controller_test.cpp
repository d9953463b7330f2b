// The hand pointer overlay: styles, presses and lifts with the real pointer, following it, the
// automatic tap loop (one at a time when shown again right after a stop), and that it takes no
// input. Also the first level's drag lesson, over a quick retry too.
#include "ui/hand/hand_controller.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object_path.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "game_world.h"
#include "ui/hand/drag_tutorial.h"

namespace {

// For values that come out of float division or rotation; positions in whole pixels are compared
// exactly.
constexpr float kHandTolerance = 1e-3f;

// On a canvas without a scaler the overlay's units are the 540 x 960 screen's pixels, from its
// centre with y up
class HandControllerTest : public GameWorldTest {
 protected:
  // Only the overlay is put into the world, with no scene loaded, so what the tests see comes from
  // the hand alone.
  HandControllerTest() {
    MakeWorld().resources().AddContentDir(CREW_ESCAPE_TEST_CONTENT_DIR "/game");
    // Four styles: the shipped glove first, for its picture's size, then three without files
    world_->Instantiate(*world_->resources().Load<engine::Template>("HandOverlay"));
    auto* overlay = engine::FindObjectByPath(*world_, "HandCanvas/HandController");
    hand = overlay->GetComponent<HandController>();
    auto* handObject = engine::FindObjectByPath(*world_, "HandCanvas/HandController/Hand");
    handRect = handObject->GetComponent<engine::RectTransform>();
    auto* imageObject = engine::FindObjectByPath(*world_, "HandCanvas/HandController/Hand/Image");
    imageRect = imageObject->GetComponent<engine::RectTransform>();
    image = imageObject->GetComponent<engine::UIImage>();
    shadow = imageObject->GetComponent<engine::UIShadow>();
    clickEffect = engine::FindObjectByPath(*world_, "HandCanvas/HandController/ClickEffect")
                      ->GetComponent<engine::ParticleSystem>();
  }

  // Rounds to the nearest whole frame, so float error can't drop one: 0.45 s is 27 frames and 0.15
  // s is 9.
  void Wait(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }
  // Looks at the hand object's own flag, the one that showing and hiding switch, whatever its
  // parents' state.
  bool Shown() const { return handRect->gameObject().activeSelf(); }
  glm::vec2 HandAt() const { return handRect->anchoredPosition; }
  // Takes screen pixels from the top left with y down, while HandAt counts from the centre with y
  // up: (280, 460) becomes (280 - 270, 480 - 460) = (10, 20). The tests step afterwards so that
  // the controller gets to act on the event.
  void Pointer(engine::PointerPhase phase, glm::vec2 at) {
    world_->pointer().Handle({phase, at, 0});
  }

  // Borrowed from the objects in world_, so these are good only as long as that world is.
  HandController* hand = nullptr;
  engine::RectTransform* handRect = nullptr;
  engine::RectTransform* imageRect = nullptr;
  engine::UIImage* image = nullptr;
  engine::UIShadow* shadow = nullptr;
  engine::ParticleSystem* clickEffect = nullptr;
};

TEST_F(HandControllerTest, StartsHiddenWithoutShadowAtTheSecondStyle) {
  Step();
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(shadow->enabled());
  EXPECT_EQ(hand->handTypeIndex(), 1);
}

TEST_F(HandControllerTest, StylesStartAtOneAndWrapAroundTheFour) {
  engine::LogCapture log;
  // SetHandType counts from one and the index from zero, as (style - 1) modulo 4: 5 gives 0 and 8
  // gives 3.
  const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {4, 3}, {5, 0}, {8, 3}, {9, 0}};
  for (auto [style, index] : cases) {
    hand->SetHandType(style);
    EXPECT_EQ(hand->handTypeIndex(), index) << style;
  }
  // The log line carries the number asked for, 5, not the wrapped index 0.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Change hand type 5"));
  // The finger-down picture's pivot as a share of its 256-pixel size keeps the fingertip in place
  hand->SetHandType(1);
  EXPECT_NEAR(imageRect->pivot.x, 116.0f / 256.0f, kHandTolerance);
  EXPECT_NEAR(imageRect->pivot.y, 212.0f / 256.0f, kHandTolerance);
  EXPECT_EQ(imageRect->anchoredPosition, glm::vec2(0.0f));
}

TEST_F(HandControllerTest, ScaleRotationShadowAndFollowingAreSetOnTheHand) {
  Step();
  hand->SetHandScale(1.5f);
  // The scale goes on the image below the hand, not on the hand's own rect, so the hand's position
  // is unaffected.
  EXPECT_EQ(image->transform().localScale(), glm::vec3(1.5f));
  hand->SetHandRotation(90);
  // A positive angle turns counterclockwise: after 90 degrees the image's right points up.
  const glm::vec3 right = image->transform().localRotation() * glm::vec3(1, 0, 0);
  EXPECT_NEAR(glm::distance(right, glm::vec3(0, 1, 0)), 0.0f, kHandTolerance);
  hand->SetHandShadow(true);
  EXPECT_TRUE(hand->isHandShadow);
  EXPECT_TRUE(shadow->enabled());
  // Switching the following on or off shows or hides the hand at once, with no frame in between.
  hand->SetHandFollowMouse(true);
  EXPECT_TRUE(Shown());
  hand->SetHandFollowMouse(false);
  EXPECT_FALSE(Shown());
}

TEST_F(HandControllerTest, WithoutShowHandAPressAndReleaseDoNothing) {
  // Reacting to presses is on but isShowHand is left unset, and that alone must keep the hand
  // away.
  hand->isHandClick = true;
  Step();
  Pointer(engine::PointerPhase::Down, {300, 500});
  Step();
  Pointer(engine::PointerPhase::Up, {300, 500});
  // Longer than the tenth before the finger-down picture and the time to hide after a lift, so a
  // late reaction would show too.
  Wait(1.0f);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(image->sprite, "");
  EXPECT_FALSE(clickEffect->isPlaying());
  EXPECT_EQ(HandAt(), glm::vec2(0.0f));
}

TEST_F(HandControllerTest, APressShowsTheFingerDownAfterATenthWithTheClickAtTheHand) {
  hand->isShowHand = true;
  hand->isHandClick = true;
  hand->handOffset = {5, 5};
  // The first style is the glove, whose pictures are the ones expected below.
  hand->SetHandType(1);
  Step();
  Pointer(engine::PointerPhase::Down, {280, 460});
  Step();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(HandAt(), glm::vec2(15, 25)) << "(10, 20) from the centre, plus the offset";
  EXPECT_EQ(image->sprite, "HandGloveUp");
  // Carries the time past the tenth of a second for which the up picture stays after a press.
  Wait(0.15f);
  EXPECT_EQ(image->sprite, "HandGloveDown");
  EXPECT_TRUE(clickEffect->isPlaying());
  EXPECT_EQ(glm::vec2(clickEffect->transform().position()), glm::vec2(15, 25));
}

TEST_F(HandControllerTest, AHeldPressStopsTheFollowingButTheClickUpdateStillMovesTheHand) {
  hand->isShowHand = true;
  hand->isHandClick = true;
  hand->SetHandFollowMouse(true);
  Step();
  Pointer(engine::PointerPhase::Move, {370, 480});
  Step();
  // (370 - 270, 480 - 480) = (100, 0).
  EXPECT_EQ(HandAt(), glm::vec2(100, 0)) << "following with no press";
  Pointer(engine::PointerPhase::Down, {270, 480});
  Step();
  EXPECT_EQ(HandAt(), glm::vec2(0, 0));
  // Held and no longer reacting to presses: nothing moves the hand
  hand->isHandClick = false;
  Pointer(engine::PointerPhase::Move, {270, 380});
  // Following is still switched on here, so it is the held press that keeps the hand where it is.
  Step();
  EXPECT_EQ(HandAt(), glm::vec2(0, 0));
  hand->isHandClick = true;
  // No new pointer event is sent: the update picks up the position the pointer already held, (270,
  // 380), which is (0, 100) from the centre.
  Step();
  EXPECT_EQ(HandAt(), glm::vec2(0, 100)) << "moved by the held pointer's update";
}

TEST_F(HandControllerTest, ALiftHidesTheHandATenthPlusTheTapTimeLaterUnlessItFollows) {
  // Both rounds share one overlay, so each sets its flags again before the press.
  for (bool follows : {false, true}) {
    SCOPED_TRACE(follows);
    hand->isShowHand = true;
    hand->SetHandFollowMouse(follows);
    Step();
    // Calls the controller directly, without the pointer. From the lift on, the checks fall at
    // 0.05, 0.15, 0.25 and 0.35 s, either side of the picture change at 0.1 and the hiding at 0.3.
    hand->HandDown({270, 480});
    Wait(0.4f);
    hand->HandUp({270, 480});
    Wait(0.05f);
    EXPECT_EQ(image->sprite, "Down2") << "the second style until a lift shows the finger up";
    Wait(0.1f);
    EXPECT_EQ(image->sprite, "Up2");
    Wait(0.1f);
    EXPECT_TRUE(Shown()) << "still within 0.1 + 0.2 s";
    Wait(0.1f);
    EXPECT_EQ(Shown(), follows);
  }
}

TEST_F(HandControllerTest, TheLoopTapsEveryNineTenthsAndAStopInTheDownPhaseShowsTheUpOnceMore) {
  Step();
  // The 1 picks the glove in place of the second style the overlay starts with.
  hand->ShowHand({270, 480}, 1);
  EXPECT_TRUE(hand->isShowHand);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(image->sprite, "HandGloveUp");
  // A cycle is 0.4 s up and 0.5 s down. The checks fall at 0.45 s (down), 0.95 s (up again) and
  // 1.4 s (down again).
  Wait(0.45f);
  EXPECT_EQ(image->sprite, "HandGloveDown");
  EXPECT_TRUE(clickEffect->isPlaying());
  Wait(0.5f);
  EXPECT_EQ(image->sprite, "HandGloveUp") << "a second cycle at 0.9 s";
  Wait(0.45f);
  EXPECT_EQ(image->sprite, "HandGloveDown");
  // Hides the hand at once, but the loop is still waiting out its down phase until 1.8 s and sets
  // one more picture when it wakes.
  hand->StopHandClick();
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(clickEffect->isPlaying());
  Wait(0.5f);
  EXPECT_EQ(image->sprite, "HandGloveUp") << "the loop set the up picture once more";
  Wait(1.0f);
  EXPECT_EQ(image->sprite, "HandGloveUp") << "and ended there";
  EXPECT_FALSE(clickEffect->isPlaying());
}

TEST_F(HandControllerTest, ShownAgainRightAfterAStopOnlyTheNewLoopTaps) {
  Step();
  // Stopped while the old loop is up, and while it is down
  for (float stopAt : {0.3f, 0.45f}) {
    SCOPED_TRACE(stopAt);
    hand->ShowHand({270, 480}, 1);
    Wait(stopAt);
    hand->StopHandClick();
    // No frame runs between the stop and this call, so the old loop has had no chance to notice
    // that it was stopped.
    hand->ShowHand({270, 480}, 1);
    for (int cycle = 0; cycle < 2; ++cycle) {
      // The waits of 0.2, 0.45 and 0.25 s add up to one 0.9 s cycle. A surviving old loop would be
      // out of step: stopped at 0.3 s it would put the finger down 0.1 s into the new cycle, and
      // stopped at 0.45 s it would lift it at 0.45 s, each upsetting a check.
      Wait(0.2f);
      EXPECT_EQ(image->sprite, "HandGloveUp") << "cycle " << cycle;
      Wait(0.45f);
      EXPECT_EQ(image->sprite, "HandGloveDown") << "cycle " << cycle;
      Wait(0.25f);
    }
    hand->StopHandClick();
    // Lets the stopped loop run out before the next round starts its own.
    Wait(1.0f);
  }
}

TEST_F(HandControllerTest, TheHandTakesNoPressesSoTheJoystickBelowGetsThem) {
  Step();
  hand->ShowHand({270, 480}, 1);
  image->sprite = "HandGloveUp";
  Step();
  engine::EventSystem events(*world_);
  // Ten pixels above the shown hand's point. Nothing but the overlay is in this world, so a null
  // result means that the hand lets the press through.
  EXPECT_EQ(events.Raycast({270, 470}), nullptr);
}

// The shipped game scene: the hand teaches the drag on level 1 until the player steers
class DragTutorialTest : public GameWorldTest {
 protected:
  // Sets the level after the scene has loaded, as the profile is reached through the scene's
  // GameManager, and before the first frame and the tap on Play that starts the level.
  void Start(int level) {
    MakeWorld();
    ASSERT_TRUE(world_->scenes().LoadScene(SceneIndex::Main));
    GameManager::Instance()->PlayerProfile->ResourceProfile.Level = level;
    Step();
    engine::EventSystem(*world_).Tap(engine::FindObjectByPath(*world_, "MainPanel/Play"));
    Step();
  }
  bool HandShown() {
    // A hand that is missing or sits under a hidden parent counts as not shown.
    auto* hand = engine::FindObjectByPath(*world_, "HandCanvas/HandController/Hand");
    return hand && hand->activeInHierarchy();
  }
};

TEST_F(DragTutorialTest, OnLevelOneTheHandLoopsUntilTheFirstDragAndNotAgain) {
  Start(1);
  EXPECT_TRUE(HandShown());
  // One and a half seconds, so well into the second 0.9 s cycle.
  Step(90);
  EXPECT_TRUE(HandShown()) << "looping while nobody steers";
  auto joystick = GameController::Instance()->Joystick;
  // Goes straight to the joystick, without a raycast through the canvas.
  joystick->PointerDown({270, 800});
  Step(2);
  EXPECT_FALSE(HandShown());
  joystick->PointerUp();
  GameController::Instance()->Retry();
  // A retry leads back to the main panel, so Play has to be tapped again.
  engine::EventSystem(*world_).Tap(engine::FindObjectByPath(*world_, "MainPanel/Play"));
  // Half a second gives the lesson time to appear if it were going to.
  Step(30);
  EXPECT_FALSE(HandShown()) << "learnt for the run";
}

TEST_F(DragTutorialTest, ARetryBeforeSteeringLeavesOneTapLoopInStepWithTheSlide) {
  Start(1);
  // A third of a second in, the first loop waits in its up pose when the level is retried
  Step(18);
  GameController::Instance()->Retry();
  engine::EventSystem(*world_).Tap(engine::FindObjectByPath(*world_, "MainPanel/Play"));
  auto* image = engine::FindObjectByPath(*world_, "HandCanvas/HandController/Hand/Image")
                    ->GetComponent<engine::UIImage>();
  // Each 0.9 s cycle from the new start: 0.4 s up, still, then 0.5 s down, sliding
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    // In frames the cycle is 24 up and 30 down, so 12 and 12 + 27 = 39 are the middles and 15 more
    // complete the 54. A leftover first loop, already some 19 frames in, would put the finger down
    // about 5 frames after the restart and fail the first check.
    Step(12);
    EXPECT_EQ(image->sprite, "HandGloveUp") << "half-way through the up pose";
    Step(27);
    EXPECT_EQ(image->sprite, "HandGloveDown") << "half-way through the down pose";
    Step(15);
  }
}

TEST_F(DragTutorialTest, OtherLevelsShowNoHand) {
  Start(2);
  // Long enough for a hand on this level to have started its loop.
  Step(30);
  EXPECT_FALSE(HandShown());
}

}  // namespace
