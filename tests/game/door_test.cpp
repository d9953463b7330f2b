// Doors: which mini-game each kind opens, who may open one, what opening does to the door, the
// crowd frozen meanwhile, doors whose parts are missing, and how their leaves open.
#include <gtest/gtest.h>

#include "door_fixture.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"

namespace {

// Drives doors through the fixture: a collider enters a door, the controller's Completed() stands
// for the solved mini-game, and the test reads the camera, the crowd, the door and the event list.
// One controller serves all doors, so a mini-game has to be closed before the next door can be
// judged. The leaf test at the end stands apart, with a world of its own and animators advanced by
// hand.
class DoorTest : public DoorFixture {};

TEST_F(DoorTest, EachDoorKindOpensItsMiniGameAndFreezesTheCrowd) {
  struct Case {
    std::string door;
    // Picks the component type for Enter, since a DoorSecurity is not looked up as a DoorTrigger.
    bool security;
    // True where the card reader is expected; otherwise the button panel must be the active one.
    bool reader;
  };
  for (const Case& entry : {Case{"SwipeDoor", false, true}, Case{"SwitchDoor", false, false},
                            Case{"Security", true, true}}) {
    SCOPED_TRACE(entry.door);
    if (entry.security) {
      Enter<DoorSecurity>(entry.door, Body("A"));
    } else {
      Enter<DoorTrigger>(entry.door, Body("A"));
    }
    EXPECT_TRUE(Open());
    EXPECT_TRUE(Frozen());
    EXPECT_EQ(Reader().gameObject().activeSelf(), entry.reader);
    // Checked together with the reader, so a door that shows both panels or neither fails.
    EXPECT_EQ(Panel().gameObject().activeSelf(), !entry.reader);
    controller_->Completed();
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Free());
  }
  // The order matters: the mini-game is reported solved before its door is reported open. The
  // security door reports the same swipe kind as the swipe door.
  EXPECT_EQ(Events(),
            (std::vector<std::string>{
                "minigame_opened swipe", "minigame_solved swipe", "door_opened SwipeDoor",
                "minigame_opened buttons", "minigame_solved buttons", "door_opened SwitchDoor",
                "minigame_opened swipe", "minigame_solved swipe", "door_opened Security"}));
}

TEST_F(DoorTest, OnlyACrewmateAtAClosedDoorOfAKnownKindOpensAMiniGame) {
  engine::Collider& marker = *Level().CrowdController->GetComponent<engine::Collider>();
  // Picked by position in the list, so the tag is asserted next to make sure it really is an
  // imposter.
  engine::Collider& stranger = *world_->FindObjectsOfType<engine::SphereCollider>().back();
  ASSERT_EQ(stranger.gameObject().tag(), Tags::Imposter);
  Enter<DoorTrigger>("SwipeDoor", marker);
  Enter<DoorTrigger>("SwipeDoor", stranger);
  Enter<DoorSecurity>("Security", marker);
  // A crewmate enters here, so the door's kind is the one thing left that can refuse him.
  Enter<DoorTrigger>("OddDoor", Body("A"));
  // One check covers the four entries, since nothing between them closes a mini-game.
  EXPECT_FALSE(Open());

  Enter<DoorTrigger>("SwipeDoor", Body("A"));
  controller_->Completed();
  // Drops the events of the first opening, so that the list shows what the second crewmate's entry
  // alone causes.
  events_.clear();
  Enter<DoorTrigger>("SwipeDoor", Body("B"));
  EXPECT_FALSE(Open()) << "an open door stays open";
  EXPECT_TRUE(Events().empty());
}

TEST_F(DoorTest, OpeningPlaysOpenAndClearsTheZoneAndASecurityDoorAlsoDropsItsColliders) {
  DoorTrigger& door = Door<DoorTrigger>("SwipeDoor");
  Enter<DoorTrigger>("SwipeDoor", Body("A"));
  controller_->Completed();
  // Gives the animator frames in which to act on the trigger before its state is read.
  Step(2);
  EXPECT_TRUE(door.IsCompleted);
  EXPECT_EQ(door.AnimController->CurrentStateName(), "Open");
  EXPECT_FALSE(door.BasicZone->activeSelf());

  DoorSecurity& security = Door<DoorSecurity>("Security");
  // Stops the test here if the level gives the door no colliders, as the next lines index the
  // first one.
  ASSERT_FALSE(security.Colliders.empty());
  EXPECT_TRUE(security.Colliders[0]->enabled()) << "bars the way while closed";
  Enter<DoorSecurity>("Security", Body("A"));
  controller_->Completed();
  Step(2);
  EXPECT_TRUE(security.IsCompleted);
  EXPECT_EQ(security.AnimController->CurrentStateName(), "Open");
  EXPECT_FALSE(security.BasicZone->activeSelf());
  EXPECT_FALSE(security.Colliders[0]->enabled());

  // Nothing to switch off, and it still opens
  DoorSecurity& bare = Door<DoorSecurity>("BareSecurity");
  Enter<DoorSecurity>("BareSecurity", Body("A"));
  controller_->Completed();
  Step(2);
  EXPECT_TRUE(bare.IsCompleted);
  EXPECT_FALSE(bare.BasicZone->activeSelf());
}

TEST_F(DoorTest, ADoorMissingItsAnimatorOrZoneSaysSoOnceAndOpensNothing) {
  // The level's doors started in SetUp; a fresh copy shows what they log
  engine::LogCapture log;
  MakeWorld();
  world_->SetRenderer(&screen_);
  ASSERT_NO_FATAL_FAILURE(PlayTestLevel("DoorLevel"));
  Step(2);
  std::vector<std::string> errors;
  // Other levels are skipped, but the list of errors is compared whole, so a repeated message or
  // an additional error fails the test.
  for (const auto& entry : log.Entries()) {
    if (entry.level == engine::LogLevel::Error) errors.push_back(entry.message);
  }
  const std::string level = CREW_ESCAPE_TEST_CONTENT_DIR "/game/DoorLevel.json: DoorLevel/";
  const std::string shut = "; the door stays shut and opens no mini-game";
  EXPECT_EQ(errors,
            (std::vector<std::string>{
                level + "NoAnimator (DoorTrigger): has no AnimController" + shut,
                level + "NoZone (DoorTrigger): has no BasicZone" + shut,
                level + "NoParts (DoorSecurity): has no AnimController and BasicZone" + shut}));
  // SetUp took its pointer before this second world was built.
  controller_ = ObjectTriggerController::Instance().get();
  Enter<DoorTrigger>("NoAnimator", Body("A"));
  Enter<DoorTrigger>("NoZone", Body("A"));
  Enter<DoorSecurity>("NoParts", Body("A"));
  EXPECT_FALSE(Open());
}

TEST_F(DoorTest, WhileAMiniGameIsOpenNoPressKeyOrHoldGrabsTheJoystickAndTheMarkerStandsStill) {
  Enter<DoorTrigger>("SwipeDoor", Body("A"));
  // A reference, so later calls to position() give the current place, while `before` keeps a copy
  // of the old one.
  engine::Transform& marker = Level().CrowdController->transform();
  const glm::vec3 before = marker.position();
  input_->HandlePointer({engine::PointerPhase::Down, {270.0f, 900.0f}, 3});
  input_->HandlePointer({engine::PointerPhase::Move, {270.0f, 780.0f}, 3});
  input_->SetKey(engine::Key::W, true);
  // Pointer, key and held joystick all push at once, so a single check covers the three ways of
  // steering.
  input_->HoldJoystick({1.0f, 0.0f});
  PlaySeconds(0.5f);
  EXPECT_FALSE(GameController::Instance()->Joystick->IsHeld());
  EXPECT_LT(glm::distance(marker.position(), before), 1e-3f);
  // Every input is let go before the mini-game is solved, so the steering checked afterwards comes
  // from the new hold alone.
  input_->SetKey(engine::Key::W, false);
  input_->ReleaseJoystick();
  input_->HandlePointer({engine::PointerPhase::Up, {270.0f, 780.0f}, 3});

  controller_->Completed();
  input_->HoldJoystick({0.0f, 1.0f});
  // 18 frames, in which the marker must travel more than one unit along +z.
  PlaySeconds(0.3f);
  EXPECT_TRUE(GameController::Instance()->Joystick->IsHeld());
  EXPECT_GT(marker.position().z, before.z + 1.0f) << "steers again once solved";
}

TEST_F(DoorTest, ALevelLoadedUnderAnOpenMiniGameClosesItWithoutCallingTheOldDoor) {
  Enter<DoorTrigger>("SwipeDoor", Body("A"));
  ASSERT_TRUE(Open());
  GameController::Instance()->Retry();
  Step();
  EXPECT_FALSE(Open());
  EXPECT_FALSE(Reader().gameObject().activeSelf());
  // Solving after the reload must find no door to call: the event list keeps its single opening,
  // with neither a solved nor an opened line after it.
  controller_->Completed();
  EXPECT_EQ(Events(), (std::vector<std::string>{"minigame_opened swipe"}));
}

// A door's leaf slides aside by its width along the door's x, a security door's shutter sinks by
// its height, each eased at both ends: the Open clips of their controllers, by the clip's phase
TEST(DoorLeafTest, TheOpenClipSlidesTheLeafOrSinksTheShutterClearOfThePassage) {
  struct Row {
    float phase;
    float slide;
    float sink;
  };
  // The easing is 3p² - 2p³. At phase 0.25 it gives 0.15625, so the slide is 2.4 × 0.15625 = 0.375
  // and the sink -2.3 × 0.15625 = -0.359375. Phase 1.5 shows that the leaf holds its end position.
  const Row rows[] = {{0.0f, 0.0f, 0.0f},   {0.25f, 0.375f, -0.359375f},
                      {0.5f, 1.2f, -1.15f}, {0.75f, 2.025f, -1.940625f},
                      {1.0f, 2.4f, -2.3f},  {1.5f, 2.4f, -2.3f}};
  struct Kind {
    const char* controller;
    float length;
    bool slides;
  };
  engine::World world{engine::WorldSettings{CREW_ESCAPE_CONTENT_DIR, {}}};
  for (const Kind& kind :
       {Kind{"DoorAnimator", 0.8f, true}, Kind{"SecurityDoorAnimator", 1.0f, false}}) {
    SCOPED_TRACE(kind.controller);
    engine::GameObject& door = world.CreateGameObject("Door");
    // With the door turned, the leaf's local x no longer matches the world's, so the check holds
    // for doors facing any way.
    door.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    engine::GameObject& leaf = world.CreateGameObject("Leaf", &door.transform());
    auto& animator = door.AddComponent<engine::Animator>();
    animator.controller = world.resources().Load<engine::AnimatorController>(kind.controller);
    ASSERT_NE(animator.controller, nullptr);
    animator.model = &leaf.transform();
    // Called by hand, because this world is never stepped.
    animator.Awake();
    animator.SetTrigger("Open");
    // Lets the trigger take effect without playing any time, so the first row is read at the very
    // start of the clip.
    animator.Advance(0.0f);
    ASSERT_EQ(animator.CurrentStateName(), "Open");
    float played = 0.0f;
    for (const Row& row : rows) {
      SCOPED_TRACE(row.phase);
      // Advance takes the time since the last row: from phase 0.25 to 0.5 of a 0.8 s clip that is
      // 0.4 - 0.2 = 0.2 s.
      animator.Advance(row.phase * kind.length - played);
      played = row.phase * kind.length;
      const glm::vec3 expected =
          kind.slides ? glm::vec3(row.slide, 0, 0) : glm::vec3(0, row.sink, 0);
      const glm::vec3 at = leaf.transform().localPosition();
      for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(at[axis], expected[axis], 1e-5f) << axis;
      EXPECT_EQ(leaf.transform().localRotation(), glm::quat(1, 0, 0, 0)) << "never turns";
    }
  }
}

}  // namespace
