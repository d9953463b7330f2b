// The two mini-games played through the pointer, as a finger plays them: the card's movement
// rule and clamp, the lamps, the unscaled 2 s to completion, re-opening, and the button panel.
#include <gtest/gtest.h>

#include "door_fixture.h"

namespace {

class CardSwipeTest : public DoorFixture {
 protected:
  void SetUp() override {
    // A fatal failure in a called function ends only that function, so this wrapper is needed to
    // stop here when the base set-up failed.
    ASSERT_NO_FATAL_FAILURE(DoorFixture::SetUp());
    Enter<DoorTrigger>("SwipeDoor", Body("A"));
    ASSERT_TRUE(Open());
    Step();
  }
  // Presses the card and holds the finger `offset` pixels below (positive) or above the press
  void Hold(float offset, float seconds) {
    // Reads the card's place at the time of the press, so a second Hold finds the card where the
    // first one left it.
    glm::vec2 at = OnScreen(Card().transform());
    Press(at);
    Move(at + glm::vec2(0.0f, offset));
    // The card keeps moving for as long as the finger is held away from the press point, so the
    // time decides how far it goes.
    PlaySeconds(seconds);
    Release(at + glm::vec2(0.0f, offset));
  }
  float CardX() { return Card().transform().localPosition().x; }
  // First and second lamp, in that order. Green and red are separate objects, so the tests check
  // both to catch a lamp showing two colours or none.
  std::pair<bool, bool> Green() {
    return {Reader().Point1Green->gameObject()->activeSelf(),
            Reader().Point2Green->gameObject()->activeSelf()};
  }
  std::pair<bool, bool> Red() {
    return {Reader().Point1Red->gameObject()->activeSelf(),
            Reader().Point2Red->gameObject()->activeSelf()};
  }
};

TEST_F(CardSwipeTest, TheShippedReaderHasItsCardAtTheTopAndBothLampsRedWithinReach) {
  EXPECT_FLOAT_EQ(CardX(), TheQuet::kMaxX);
  EXPECT_EQ(Red(), std::make_pair(true, true));
  EXPECT_EQ(Green(), std::make_pair(false, false));
  // The lamps sit at the same x values that serve as thresholds for the card.
  EXPECT_FLOAT_EQ(Reader().Point1Green->localPosition().x, -0.05f);
  EXPECT_FLOAT_EQ(Reader().Point2Green->localPosition().x, -0.1f);
}

TEST_F(CardSwipeTest, TheCardFollowsOnlyTheSignOfTheFingerOffsetAndStaysInItsSlot) {
  struct Case {
    float offset;
    float seconds;
    float x;
  };
  // 0.4 a second: 0.27 of slot takes 0.675 s; holding still on the press point does nothing
  for (const Case& entry : {Case{-200.0f, 1.0f, TheQuet::kMaxX}, Case{0.0f, 1.0f, TheQuet::kMaxX},
                            Case{3.0f, 0.25f, 0.12f - 0.1f}, Case{300.0f, 0.25f, 0.12f - 0.2f},
                            Case{40.0f, 0.5f, TheQuet::kMinX}, Case{-1.0f, 0.25f, -0.05f}}) {
    SCOPED_TRACE(entry.offset);
    Hold(entry.offset, entry.seconds);
    EXPECT_NEAR(CardX(), entry.x, 1e-4f);
  }
}

TEST_F(CardSwipeTest, EachLampIsGreenAtOrBelowItsThreshold) {
  struct Case {
    float x;
    std::pair<bool, bool> green;
  };
  // The thresholds are -0.05 and -0.1
  for (const Case& entry :
       {Case{0.12f, {false, false}}, Case{-0.049f, {false, false}}, Case{-0.05f, {true, false}},
        Case{-0.07f, {true, false}}, Case{-0.1f, {true, true}}}) {
    SCOPED_TRACE(entry.x);
    // Hands over x directly without moving the card. The row that lights both lamps comes last,
    // because completion is final and would spoil the rows after it.
    Reader().CheckState(entry.x);
    EXPECT_EQ(Green(), entry.green);
    EXPECT_EQ(Red(), std::make_pair(!entry.green.first, !entry.green.second));
    EXPECT_EQ(Reader().IsCompleted, entry.green.first && entry.green.second);
  }
}

TEST_F(CardSwipeTest, PulledBackBeforeBothLampsTheCardTurnsThemRedButOnceBothAreItIsFinal) {
  // 0.4 a second from 0.12: 29 frames reach -0.073, past the first lamp only
  Hold(10.0f, 29.0f / 60.0f);
  EXPECT_EQ(Green(), std::make_pair(true, false));
  EXPECT_EQ(Red(), std::make_pair(false, true));
  // 0.1 s back is 0.04, from about -0.073 to -0.033, just above the first threshold.
  Hold(-10.0f, 0.1f);
  EXPECT_GT(CardX(), -0.05f);
  EXPECT_EQ(Green(), std::make_pair(false, false));
  EXPECT_FALSE(Reader().IsCompleted);
  // Another 0.2 downwards passes both thresholds and ends at the bottom of the slot.
  Hold(10.0f, 0.5f);
  EXPECT_EQ(Green(), std::make_pair(true, true));
  EXPECT_TRUE(Reader().IsCompleted);
  // Takes the card 0.2 up to about 0.05, above both thresholds, yet the lamps must stay green.
  Hold(-10.0f, 0.5f);
  EXPECT_EQ(Green(), std::make_pair(true, true));
}

TEST_F(CardSwipeTest, TwoUnscaledSecondsAfterBothLampsTheDoorOpensOnceEvenWithTimeStopped) {
  // Frame time is scaled, so the card moves only while time runs: swipe until both are green
  glm::vec2 at = OnScreen(Card().transform());
  Press(at);
  Move(at + glm::vec2(0.0f, 10.0f));
  // From 0.12 to -0.1 takes 0.55 s, about 33 frames; the limit of 60 keeps a card that never
  // arrives from looping forever.
  for (int frame = 0; frame < 60 && !Reader().IsCompleted; ++frame) Play(1);
  Release(at);
  ASSERT_TRUE(Reader().IsCompleted);
  // Stopped only after completion, so the wait runs entirely on unscaled time.
  world_->time().timeScale = 0.0f;
  PlaySeconds(1.9f);
  EXPECT_TRUE(Open());
  // 1.9 + 0.15 = 2.05 s, just past the two seconds.
  PlaySeconds(0.15f);
  EXPECT_FALSE(Open());
  EXPECT_TRUE(Free());
  EXPECT_TRUE(Door<DoorTrigger>("SwipeDoor").IsCompleted);
  // Time for a second call to show itself; the list below must still hold each event once.
  PlaySeconds(3.0f);
  EXPECT_EQ(Events(), (std::vector<std::string>{"minigame_opened swipe", "minigame_solved swipe",
                                                "door_opened SwipeDoor"}));
}

TEST_F(CardSwipeTest, ASecondEntryResetsTheSwipeAndTheLastDoorIsTheOneCalled) {
  // 0.5 s moves the card 0.2 to -0.08, between the two thresholds, so there is half a swipe to
  // reset.
  Hold(10.0f, 0.5f);
  ASSERT_EQ(Green(), std::make_pair(true, false));
  Enter<DoorSecurity>("Security", Body("B"));
  EXPECT_FLOAT_EQ(CardX(), TheQuet::kMaxX);
  EXPECT_EQ(Red(), std::make_pair(true, true));
  Hold(10.0f, 0.7f);
  // The new entry replaced the callback, so finishing now completes the security door and leaves
  // the first one alone.
  PlaySeconds(2.1f);
  EXPECT_TRUE(Door<DoorSecurity>("Security").IsCompleted);
  EXPECT_FALSE(Door<DoorTrigger>("SwipeDoor").IsCompleted);
}

TEST_F(CardSwipeTest, ReopenedDuringTheWaitThePendingCallClosesItAndCallsTheLastDoor) {
  // Both lamps are green after about 0.55 s of this hold, so some 0.15 s of the wait are already
  // over when it ends.
  Hold(10.0f, 0.7f);
  PlaySeconds(1.0f);
  Enter<DoorSecurity>("Security", Body("B"));
  EXPECT_FALSE(Reader().IsCompleted) << "reset by the re-opening";
  // About 0.15 + 1.0 + 1.1 = 2.25 s since completion. No new swipe was made, so only the call
  // still pending from the first one can close the view.
  PlaySeconds(1.1f);
  EXPECT_FALSE(Open());
  EXPECT_TRUE(Door<DoorSecurity>("Security").IsCompleted);
  EXPECT_FALSE(Door<DoorTrigger>("SwipeDoor").IsCompleted);
}

class MiniGameControllerTest : public DoorFixture {};

TEST_F(MiniGameControllerTest, CompletedWithoutACallbackStillClosesAndUnfreezes) {
  // Freezes the crowd and shows the camera by hand, as an open mini-game would, but without
  // handing over a callback.
  controller_->ChangeStateJoystick(false);
  controller_->Camera->gameObject().SetActive(true);
  ASSERT_TRUE(Level().CrowdController->Body->isKinematic());
  controller_->Completed();
  EXPECT_FALSE(Open());
  EXPECT_TRUE(Free());
  for (const char* door : {"SwipeDoor", "SwitchDoor"}) {
    EXPECT_FALSE(Door<DoorTrigger>(door).IsCompleted) << door;
  }
}

TEST_F(MiniGameControllerTest, AMissingPartOfTheViewIsOneErrorAndTheCrowdStaysFree) {
  struct Case {
    bool camera, reader, panel;
    const char* door;
    std::string error;
  };
  const std::string controller = std::string(CREW_ESCAPE_CONTENT_DIR) +
                                 "/scenes/Main.json: ObjectTriggerController "
                                 "(ObjectTriggerController): has no ";
  const Case cases[] = {
      {false, true, true, "SwipeDoor", controller + "Camera; the swipe mini-game cannot open"},
      {true, false, true, "SwipeDoor", controller + "MayQuetThe; the swipe mini-game cannot open"},
      {true, true, false, "SwitchDoor",
       controller + "OpenDoorTrigger; the buttons mini-game cannot open"},
  };
  // Kept aside so that each row can restore the parts the previous row took away.
  const auto camera = controller_->Camera;
  const auto reader = controller_->MayQuetThe;
  const auto panel = controller_->OpenDoorTrigger;
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.error);
    controller_->Camera = entry.camera ? camera : nullptr;
    controller_->MayQuetThe = entry.reader ? reader : nullptr;
    controller_->OpenDoorTrigger = entry.panel ? panel : nullptr;
    engine::LogCapture log;
    // SwipeDoor is entered in two rows, so a failed opening must leave the door able to try again.
    Enter<DoorTrigger>(entry.door, Body("A"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, entry.error));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(Free());
    // Uses the saved reference, as the controller's own is null in the first row.
    EXPECT_FALSE(camera->gameObject().activeSelf());
  }
  EXPECT_TRUE(Events().empty());
}

class ButtonPanelTest : public DoorFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DoorFixture::SetUp());
    Enter<DoorTrigger>("SwitchDoor", Body("A"));
    ASSERT_TRUE(Open());
    Step();
    // Stops here if the count is wrong, since the tests index the buttons directly.
    ASSERT_EQ(Panel().buttons.size(), 3u);
  }
  // Dereferences the entry, so it must not be used for a button a test has set to null.
  DoorButton& Button(int index) { return *Panel().buttons[index]; }
  void TapButton(int index) { Tap(Button(index).transform()); }
};

TEST_F(ButtonPanelTest, TheLastButtonToReachItsPressedPositionSolvesThePanel) {
  // Starts with the last button, to show that the order of pressing does not matter.
  TapButton(2);
  TapButton(0);
  PlaySeconds(0.5f);
  EXPECT_TRUE(Button(2).IsCompleted);
  EXPECT_TRUE(Button(0).IsCompleted);
  EXPECT_EQ(Button(0).transform().localPosition(), Button(0).PositionEnd);
  EXPECT_TRUE(Open()) << "two of three";
  // Tapping a pressed one again changes nothing
  TapButton(0);
  PlaySeconds(0.5f);
  EXPECT_TRUE(Open());

  TapButton(1);
  // The movement takes between 0.25 and 0.35 s. The panel counts a button when it arrives, not
  // when it is tapped.
  PlaySeconds(0.25f);
  EXPECT_FALSE(Button(1).IsCompleted) << "still moving";
  EXPECT_TRUE(Open());
  PlaySeconds(0.1f);
  EXPECT_FALSE(Open());
  EXPECT_TRUE(Free());
  EXPECT_TRUE(Door<DoorTrigger>("SwitchDoor").IsCompleted);
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"minigame_opened buttons", "minigame_solved buttons",
                                      "door_opened SwitchDoor"}));
}

TEST_F(ButtonPanelTest, ReopeningReleasesEveryButton) {
  TapButton(0);
  TapButton(1);
  PlaySeconds(0.5f);
  // Entered while the panel is still open, with two buttons down; opening again must put them back
  // at once, without a step.
  Enter<DoorTrigger>("SwitchDoor", Body("B"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Button(i).IsCompleted) << i;
    EXPECT_EQ(Button(i).transform().localPosition(), Button(i).PositionStart) << i;
  }
  TapButton(2);
  PlaySeconds(0.5f);
  EXPECT_TRUE(Open()) << "the first two must be pressed again";
}

TEST_F(ButtonPanelTest, APressThatLeavesTheButtonBeforeReleaseIsNoTap) {
  glm::vec2 at = OnScreen(Button(0).transform());
  Press(at);
  // Press and release have to land on the same button, and 300 pixels is well off it.
  Release(at + glm::vec2(0.0f, 300.0f));
  PlaySeconds(0.5f);
  EXPECT_FALSE(Button(0).IsCompleted);
}

TEST_F(ButtonPanelTest, AMissingButtonIsReportedAndCountsAsPressed) {
  // The panel was already opened by the set-up, so the gap is noticed only at the next entry.
  Panel().buttons[1] = nullptr;
  engine::LogCapture log;
  Enter<DoorTrigger>("SwitchDoor", Body("B"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           std::string(CREW_ESCAPE_CONTENT_DIR) +
                               "/scenes/Main.json: ObjectTriggerController/ButtonPanel "
                               "(OpenDoorTrigger): buttons[1] is missing; it counts as pressed"));
  TapButton(0);
  TapButton(2);
  PlaySeconds(0.5f);
  EXPECT_FALSE(Open());
  EXPECT_TRUE(Door<DoorTrigger>("SwitchDoor").IsCompleted);
}

TEST_F(ButtonPanelTest, APanelWithNothingToPressIsSolvedTheMomentItOpens) {
  struct Case {
    const char* what;
    std::vector<engine::Ref<DoorButton>> buttons;
  };
  // No buttons and only missing ones come to the same: nothing is left to wait for.
  const Case cases[] = {{"no buttons", {}}, {"every button missing", {nullptr, nullptr}}};
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.what);
    engine::LogCapture log;
    Panel().buttons = entry.buttons;
    int doorCalls = 0;
    // Opened directly with a counting callback. No frame is played before the checks, so the panel
    // has to be solved, closed and the crowd freed within this call.
    controller_->HienThiMoKhoaCua([&doorCalls] { ++doorCalls; });
    EXPECT_EQ(doorCalls, 1);
    EXPECT_TRUE(Panel().IsCompleted);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(Panel().gameObject().activeSelf());
    EXPECT_TRUE(Free()) << "the crowd is not left frozen";
  }
}

TEST_F(ButtonPanelTest, AButtonNoPanelWiredMovesAndCountsAsPressedCallingNothing) {
  DoorButton& loose = *world_->FindObjectsOfType<DoorButton>()[0];
  // Takes away the callback through which a button tells the panel that it has arrived.
  loose.callback = nullptr;
  Tap(loose.transform());
  PlaySeconds(0.5f);
  EXPECT_TRUE(loose.IsCompleted);
  EXPECT_TRUE(Open()) << "nothing called the panel";
  // The button's own state and the panel's are separate; without the callback only the first
  // changes.
  EXPECT_FALSE(Panel().IsCompleted);
}

}  // namespace
