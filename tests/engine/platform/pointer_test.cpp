// Tests for the primary pointer as components read it: presses of the first pointer down, the
// mouse moving without a press, and presses remembered until the end of the step.
#include "engine/platform/pointer.h"

#include <gtest/gtest.h>

#include "engine/world.h"

namespace engine {
namespace {

TEST(PointerTest, TheFirstPointerDownIsPrimaryUntilItLifts) {
  Pointer pointer;
  pointer.Handle({PointerPhase::Move, {10, 20}, 0});
  EXPECT_EQ(pointer.position(), glm::vec2(10, 20)) << "a mouse moving with no press";
  pointer.Handle({PointerPhase::Down, {30, 40}, 7});
  EXPECT_TRUE(pointer.GetButtonDown());
  EXPECT_TRUE(pointer.GetButton());
  pointer.Handle({PointerPhase::Down, {90, 90}, 8});
  pointer.Handle({PointerPhase::Move, {95, 95}, 8});
  pointer.Handle({PointerPhase::Move, {0, 0}, 0});
  EXPECT_EQ(pointer.position(), glm::vec2(30, 40))
      << "a second finger and the mouse do not move it";
  pointer.Handle({PointerPhase::Up, {95, 95}, 8});
  EXPECT_TRUE(pointer.GetButton());
  EXPECT_FALSE(pointer.GetButtonUp());
  pointer.Handle({PointerPhase::Move, {35, 45}, 7});
  pointer.Handle({PointerPhase::Up, {36, 46}, 7});
  EXPECT_FALSE(pointer.GetButton());
  EXPECT_TRUE(pointer.GetButtonUp());
  EXPECT_EQ(pointer.position(), glm::vec2(36, 46));
}

TEST(PointerTest, APressAndALiftLastUntilTheEndOfTheWorldStep) {
  World world;
  world.pointer().Handle({PointerPhase::Down, {1, 1}, 0});
  world.pointer().Handle({PointerPhase::Up, {1, 1}, 0});
  EXPECT_TRUE(world.pointer().GetButtonDown());
  EXPECT_TRUE(world.pointer().GetButtonUp());
  world.Step(1.0f / 60.0f);
  EXPECT_FALSE(world.pointer().GetButtonDown());
  EXPECT_FALSE(world.pointer().GetButtonUp());
}

}  // namespace
}  // namespace engine
