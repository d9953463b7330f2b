// Tests for input routing to the movement joystick: pointer presses on the lower screen, held
// pointers, keys and scripted holds reporting a drag every step, and what the router must
// ignore.
#include "engine/platform/input_router.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/null_renderer.h"
#include "engine/ui/virtual_joystick.h"
#include "engine/world.h"

namespace engine {
namespace {

// Drives an InputRouter and a real VirtualJoystick inside a World, with a NullRenderer supplying
// the screen size. Tests feed pointer events, keys or scripted holds to the router, advance time
// with Frames, and then read the joystick's state and the counts of its down, drag and up events.
// Presses and lifts of a pointer act at once, while drags and the effect of keys and scripted
// holds appear only when a frame runs.
class InputRouterTest : public ::testing::Test {
 protected:
  InputRouterTest() {
    world_.SetRenderer(&screen_);
    GameObject& object = world_.CreateGameObject("Joystick");
    // Named before it wakes, which is when it registers
    object.SetActive(false);
    joystick_ = &object.AddComponent<VirtualJoystick>();
    joystick_->joystickName = "Movement";
    joystick_->radius = 100.0f;
    object.SetActive(true);
    joystick_->OnPointerDown.Add(this, 0, [this] { ++downs_; });
    joystick_->OnDrag.Add(this, 0, [this] { ++drags_; });
    joystick_->OnPointerUp.Add(this, 0, [this] { ++ups_; });
  }

  // Each frame updates the router before the world steps, so input given before the call reaches
  // the joystick within the first frame.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      router_.Update();
      world_.Step(1.0f / 60.0f);
    }
  }

  static bool Near(glm::vec2 a, glm::vec2 b) { return glm::length(a - b) < 1e-4f; }

  // The order of these members matters: the world is given a pointer to the screen and the router
  // a reference to the world, so each must be built before, and outlive, what uses it.
  NullRenderer screen_{{540, 960}};
  World world_;
  InputRouter router_{world_};
  VirtualJoystick* joystick_ = nullptr;
  int downs_ = 0, drags_ = 0, ups_ = 0;
};

TEST_F(InputRouterTest, APressOnTheLowerTwoThirdsGrabsTheJoystickWhereItLands) {
  struct Case {
    float y;
    bool grabs;
  };
  // The upper third ends at 320 pixels on a 960-pixel screen
  for (const Case& entry :
       {Case{900.0f, true}, Case{321.0f, true}, Case{319.0f, false}, Case{10.0f, false}}) {
    SCOPED_TRACE(entry.y);
    router_.HandlePointer({PointerPhase::Down, {200.0f, entry.y}});
    EXPECT_EQ(joystick_->IsHeld(), entry.grabs);
    if (entry.grabs) {
      EXPECT_EQ(joystick_->Origin(), glm::vec2(200.0f, entry.y));
    }
    // Lifting the pointer in every round lets the next case start with a free joystick.
    router_.HandlePointer({PointerPhase::Up, {200.0f, entry.y}});
    EXPECT_FALSE(joystick_->IsHeld());
  }
}

TEST_F(InputRouterTest, TheHoldingPointerDragsEveryStepMovedOrNotAndOtherPointersAreIgnored) {
  router_.HandlePointer({PointerPhase::Down, {270.0f, 700.0f}, 1});
  // The move is 50 pixels right and 50 up. Divided by the radius of 100 that gives (0.5, 0.5),
  // with y flipped because screen y grows downwards while the axes point up.
  router_.HandlePointer({PointerPhase::Move, {320.0f, 650.0f}, 1});
  EXPECT_EQ(drags_, 0) << "a move is reported by the next step, not at once";
  Frames(1);
  EXPECT_EQ(drags_, 1);
  EXPECT_TRUE(Near(joystick_->Axes(), {0.5f, 0.5f}));
  // This press lands where it would grab a free joystick, so it shows that the first pointer's
  // hold is kept.
  router_.HandlePointer({PointerPhase::Down, {100.0f, 900.0f}, 2});
  router_.HandlePointer({PointerPhase::Move, {100.0f, 900.0f}, 2});
  router_.HandlePointer({PointerPhase::Up, {100.0f, 900.0f}, 2});
  EXPECT_TRUE(joystick_->IsHeld());
  EXPECT_EQ(joystick_->Origin(), glm::vec2(270.0f, 700.0f));
  // Holding still is still steering: one drag each step at the deflection last moved to
  Frames(3);
  EXPECT_EQ(drags_, 4);
  EXPECT_TRUE(Near(joystick_->Axes(), {0.5f, 0.5f}));
  // Several moves within one step make one drag, at the last of them
  router_.HandlePointer({PointerPhase::Move, {370.0f, 700.0f}, 1});
  // Measured from the origin at (270, 700), this last position is 100 pixels straight up, giving
  // (0, 1); the earlier move would have given (1, 0).
  router_.HandlePointer({PointerPhase::Move, {270.0f, 600.0f}, 1});
  Frames(1);
  EXPECT_EQ(drags_, 5);
  EXPECT_TRUE(Near(joystick_->Axes(), {0.0f, 1.0f}));
  // The release takes effect without a frame in between.
  router_.HandlePointer({PointerPhase::Up, {270.0f, 600.0f}, 1});
  EXPECT_EQ(ups_, 1);
  EXPECT_FALSE(joystick_->IsHeld());
  Frames(2);
  EXPECT_EQ(drags_, 5) << "a released joystick reports no drag";
}

TEST_F(InputRouterTest, HeldKeysDeflectFullyAndReportADragEveryFrame) {
  router_.SetKey(Key::W, true);
  // The first frame both presses the joystick and drags it, so three frames give one press and
  // three drags.
  Frames(3);
  EXPECT_EQ(downs_, 1);
  EXPECT_EQ(drags_, 3);
  EXPECT_TRUE(Near(joystick_->Axes(), {0.0f, 1.0f}));

  // Two directions together are scaled back to length 1, about (0.707, 0.707), so a diagonal is no
  // stronger than a single key. Letters and arrows combine freely.
  router_.SetKey(Key::Right, true);
  Frames(1);
  EXPECT_TRUE(Near(joystick_->Axes(), glm::normalize(glm::vec2(1.0f, 1.0f))));

  // Opposite keys cancel, but the joystick is still held
  router_.SetKey(Key::W, false);
  router_.SetKey(Key::A, true);
  Frames(1);
  EXPECT_TRUE(joystick_->IsHeld());
  EXPECT_TRUE(Near(joystick_->Axes(), {0.0f, 0.0f}));

  router_.SetKey(Key::A, false);
  router_.SetKey(Key::Right, false);
  // The first frame finds no key down and lets go; neither adds a drag, so the count stays at 3 +
  // 1 + 1 = 5.
  Frames(2);
  EXPECT_EQ(ups_, 1);
  EXPECT_EQ(drags_, 5);
  EXPECT_FALSE(joystick_->IsHeld());
}

TEST_F(InputRouterTest, AScriptedHoldWorksLikeTheKeysAndIsClampedToFullDeflection) {
  // The vector has length 5, so clamping to length 1 divides it by 5 and gives (0.6, -0.8),
  // keeping its direction.
  router_.HoldJoystick({3.0f, -4.0f});
  Frames(2);
  EXPECT_EQ(drags_, 2);
  EXPECT_TRUE(Near(joystick_->Axes(), {0.6f, -0.8f}));
  // The hold outranks the keys while both are there
  router_.SetKey(Key::W, true);
  Frames(1);
  EXPECT_TRUE(Near(joystick_->Axes(), {0.6f, -0.8f}));
  // W is still down, so the keys take over in the next frame.
  router_.ReleaseJoystick();
  Frames(1);
  EXPECT_TRUE(Near(joystick_->Axes(), {0.0f, 1.0f}));
  router_.SetKey(Key::W, false);
  Frames(1);
  EXPECT_FALSE(joystick_->IsHeld());
}

TEST_F(InputRouterTest, APointerHoldingTheJoystickKeepsItAgainstTheKeys) {
  router_.HandlePointer({PointerPhase::Down, {270.0f, 700.0f}});
  router_.SetKey(Key::D, true);
  Frames(2);
  EXPECT_TRUE(Near(joystick_->Axes(), {0.0f, 0.0f})) << "the still pointer, not the key";
  EXPECT_EQ(drags_, 2);
  // D has been down all along, so the next frame hands the joystick to the keys. That is a new
  // hold, which starts at the router's own origin and not where the pointer was pressed.
  router_.HandlePointer({PointerPhase::Up, {270.0f, 700.0f}});
  Frames(1);
  EXPECT_TRUE(Near(joystick_->Axes(), {1.0f, 0.0f}));
  EXPECT_EQ(joystick_->Origin(), router_.HoldOrigin());
}

TEST_F(InputRouterTest, ADisabledJoystickIsLeftAloneAndPickedUpOnceEnabled) {
  joystick_->SetEnabled(false);
  // This press is lost for good: although the pointer never lifts, it is the S key that steers
  // once the joystick is enabled.
  router_.HandlePointer({PointerPhase::Down, {270.0f, 700.0f}});
  router_.SetKey(Key::S, true);
  Frames(2);
  EXPECT_EQ(downs_, 0);
  EXPECT_FALSE(joystick_->IsHeld());
  joystick_->SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(joystick_->IsHeld());
  EXPECT_TRUE(Near(joystick_->Axes(), {0.0f, -1.0f}));
  // Disabling it mid-hold releases it; the keys take it again once it is back
  joystick_->SetEnabled(false);
  // Checked before any frame runs, so disabling must release the joystick by itself.
  EXPECT_FALSE(joystick_->IsHeld());
  joystick_->SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(joystick_->IsHeld());
  EXPECT_EQ(downs_, 2);
}

TEST_F(InputRouterTest, AJoystickDestroyedMidHoldIsForgottenAndANewOneTakesOver) {
  router_.SetKey(Key::W, true);
  Frames(1);
  // From here on joystick_ dangles and must not be used. The frame that follows runs with W still
  // down and no joystick to steer.
  world_.DestroyImmediate(&joystick_->gameObject());
  Frames(1);
  EXPECT_EQ(VirtualJoystick::GetJoystick(world_, "Movement"), nullptr);

  GameObject& object = world_.CreateGameObject("Joystick2");
  object.SetActive(false);
  auto& replacement = object.AddComponent<VirtualJoystick>();
  // The name is what lets the new joystick take over, and it must be set before activation, when
  // the joystick registers.
  replacement.joystickName = "Movement";
  object.SetActive(true);
  // W is not pressed again; the key held since before the destruction is enough to grab the
  // replacement.
  Frames(1);
  EXPECT_TRUE(replacement.IsHeld());
  EXPECT_TRUE(Near(replacement.Axes(), {0.0f, 1.0f}));
}

TEST_F(InputRouterTest, SpaceReachesTheKeyboardButNeverSteers) {
  router_.SetKey(Key::Space, true);
  // The keyboard learns of the press at once, without a frame.
  EXPECT_TRUE(world_.keyboard().GetKeyDown(Key::Space));
  Frames(2);
  EXPECT_EQ(downs_, 0);
  EXPECT_FALSE(joystick_->IsHeld());
  router_.SetKey(Key::D, true);
  Frames(1);
  EXPECT_TRUE(Near(joystick_->Axes(), {1.0f, 0.0f})) << "Space adds no deflection";
  router_.SetKey(Key::D, false);
  Frames(1);
  EXPECT_FALSE(joystick_->IsHeld()) << "a held Space keeps no hold on the joystick";
  EXPECT_EQ(ups_, 1);
}

TEST(KeyFromNameTest, NamesTheKeysInAnyCase) {
  EXPECT_EQ(KeyFromName("w"), Key::W);
  EXPECT_EQ(KeyFromName("D"), Key::D);
  EXPECT_EQ(KeyFromName("Up"), Key::Up);
  EXPECT_EQ(KeyFromName("LEFT"), Key::Left);
  EXPECT_EQ(KeyFromName("right"), Key::Right);
  EXPECT_EQ(KeyFromName("Space"), Key::Space);
  // A name that is not known, the empty one included, gives an empty optional and not some default
  // key.
  EXPECT_EQ(KeyFromName("x"), std::nullopt);
  EXPECT_EQ(KeyFromName(""), std::nullopt);
}

}  // namespace
}  // namespace engine
