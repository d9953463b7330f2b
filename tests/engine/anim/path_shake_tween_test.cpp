// Tests for path tweens (the route, its waypoints, its end) and position shakes (their reach and
// their return), driven through TweenManager and the transform helpers.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "engine/anim/path.h"
#include "engine/anim/shake.h"
#include "engine/anim/transform_tweens.h"
#include "engine/anim/tween_manager.h"
#include "engine/world.h"

namespace engine {
namespace {

constexpr float kPathTolerance = 1e-4f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kPathTolerance);
  EXPECT_NEAR(actual.y, expected.y, kPathTolerance);
  EXPECT_NEAR(actual.z, expected.z, kPathTolerance);
}

TEST(PathTest, LinearRouteRunsAtAnEvenSpeedThroughEveryWaypoint) {
  // Lengths 2, 4 and 2: the waypoints lie at a quarter, three quarters and the end
  const std::vector<glm::vec3> waypoints{{2, 0, 0}, {2, 4, 0}, {2, 4, 2}};
  for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
    SCOPED_TRACE(static_cast<int>(type));
    Path path({0, 0, 0}, waypoints, {type, PathMode::Full3D, 10});
    ExpectNear(path.At(0), {0, 0, 0});
    for (size_t i = 0; i < waypoints.size(); ++i)
      ExpectNear(path.At(path.ProgressAt(i)), waypoints[i]);
    ExpectNear(path.At(1), waypoints.back());
    ExpectNear(path.At(1.5f), waypoints.back());
    ExpectNear(path.At(-1), {0, 0, 0});
  }
  Path linear({0, 0, 0}, waypoints);
  EXPECT_NEAR(linear.length(), 8.0f, kPathTolerance);
  EXPECT_NEAR(linear.ProgressAt(0), 0.25f, kPathTolerance);
  ExpectNear(linear.At(0.125f), {1, 0, 0});
  ExpectNear(linear.At(0.5f), {2, 2, 0});
}

TEST(PathTest, CurvedRouteLeavesTheStraightLineBetweenWaypoints) {
  Path curved({0, 0, 0}, {{2, 0, 0}, {2, 2, 0}}, {PathType::CatmullRom, PathMode::Full3D, 10});
  // A straight route would keep y at 0 up to the corner at (2, 0, 0)
  const glm::vec3 beforeCorner = curved.At(curved.ProgressAt(0) * 0.9f);
  EXPECT_LT(beforeCorner.y, -kPathTolerance);
  EXPECT_GT(curved.length(), 4.0f);
}

TEST(PathTest, TopDownKeepsTheStartHeight) {
  Path path({0, 1, 0}, {{0, 5, 4}}, {PathType::Linear, PathMode::TopDown2D, 10});
  ExpectNear(path.At(0.5f), {0, 1, 2});
  ExpectNear(path.At(1), {0, 1, 4});
}

TEST(PathTest, NoWaypointsOrNoLengthStaysAtTheStart) {
  ExpectNear(Path({1, 2, 3}, {}).At(0.5f), {1, 2, 3});
  ExpectNear(Path({1, 2, 3}, {{1, 2, 3}}).At(0.5f), {1, 2, 3});
}

class TransformTweenTest : public testing::Test {
 protected:
  // Advances by whole 1/60 s steps, calling `check` after each
  template <class F>
  void Play(float seconds, F check) {
    const int steps = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < steps; ++i) {
      tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
      check();
    }
  }

  World objects;
  // Its own, so that only these steps move the tweens
  TweenManager tweens;
  GameObject& mover = objects.CreateGameObject("Mover");
};

TEST_F(TransformTweenTest, LocalPathStartsWhereTheObjectIsAndEndsOnTheLastWaypoint) {
  GameObject& parent = objects.CreateGameObject("Parent");
  parent.transform().SetPosition({10, 0, 0});
  mover.transform().SetParent(&parent.transform(), false);
  mover.transform().SetLocalPosition({0, 0, 0});
  const std::vector<glm::vec3> waypoints{{0, 2, 0}, {0, 2, 6}};
  bool completed = false;
  DOLocalPath(tweens, mover.transform(), waypoints, 2.0f).SetEase(Ease::Linear).OnComplete([&] {
    completed = true;
  });
  bool passedCorner = false;
  // A step past the end: sixtieths of a second do not add up to 2 exactly
  Play(2.05f, [&] {
    if (glm::distance(mover.transform().localPosition(), waypoints[0]) < 0.1f) passedCorner = true;
  });
  EXPECT_TRUE(passedCorner);
  EXPECT_TRUE(completed);
  ExpectNear(mover.transform().localPosition(), waypoints.back());
  ExpectNear(mover.transform().position(), glm::vec3(10, 2, 6));
}

TEST_F(TransformTweenTest, WorldPathIsInWorldSpaceWhateverTheParent) {
  GameObject& parent = objects.CreateGameObject("Parent");
  parent.transform().SetPosition({-5, 0, 0});
  mover.transform().SetParent(&parent.transform(), false);
  DOPath(tweens, mover.transform(), {{1, 1, 1}}, 1.0f);
  Play(1.05f, [] {});
  ExpectNear(mover.transform().position(), {1, 1, 1});
}

TEST_F(TransformTweenTest, ShakeStaysWithinItsStrengthAndEndsWhereItStarted) {
  const glm::vec3 start{3, 4, 5};
  mover.transform().SetLocalPosition(start);
  ShakeOptions options{0.5f, 5, 80.0f, true, 7};
  DOShakePosition(tweens, mover.transform(), 5.0f, options);
  float farthest = 0.0f;
  float farthestLastSecond = 0.0f;
  int step = 0;
  Play(5.05f, [&] {
    const float off = glm::distance(mover.transform().localPosition(), start);
    farthest = std::max(farthest, off);
    if (++step > 4 * 60) farthestLastSecond = std::max(farthestLastSecond, off);
  });
  EXPECT_LE(farthest, 0.5f + kPathTolerance);
  // It shook visibly, and fading out it shook less at the end
  EXPECT_GT(farthest, 0.2f);
  EXPECT_LT(farthestLastSecond, farthest);
  ExpectNear(mover.transform().localPosition(), start);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TransformTweenTest, ShakeKeepsTheMotionOfAnotherMover) {
  mover.transform().SetLocalPosition({0, 0, 0});
  DOShakePosition(tweens, mover.transform(), 1.0f, {0.3f, 10, 90.0f, false, 3});
  // Something else carries the object along x by 1 a second, as a following camera does
  Play(1.0f + 1.0f / 60, [&] {
    mover.transform().SetLocalPosition(mover.transform().localPosition() +
                                       glm::vec3(1.0f / 60, 0, 0));
  });
  ExpectNear(mover.transform().localPosition(), {61.0f / 60, 0, 0});
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(ShakeTest, SameSeedSameShakeAndEveryOffsetWithinStrength) {
  Shake a(2.0f, {1.0f, 10, 90.0f, false, 42});
  Shake b(2.0f, {1.0f, 10, 90.0f, false, 42});
  Shake c(2.0f, {1.0f, 10, 90.0f, false, 43});
  bool differs = false;
  for (int i = 0; i <= 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    ExpectNear(a.Offset(t), b.Offset(t));
    EXPECT_LE(glm::length(a.Offset(t)), 1.0f + kPathTolerance);
    if (glm::distance(a.Offset(t), c.Offset(t)) > 0.01f) differs = true;
  }
  EXPECT_TRUE(differs);
  ExpectNear(a.Offset(0), glm::vec3(0));
  ExpectNear(a.Offset(1), glm::vec3(0));
}

TEST(ShakeTest, NoRandomnessSwingsStraightBackAndForth) {
  Shake shake(1.0f, {1.0f, 4, 0.0f, false, 5});
  // Four swings: the extremes at a quarter and a half point in opposite directions
  const glm::vec3 first = shake.Offset(0.25f);
  const glm::vec3 second = shake.Offset(0.5f);
  EXPECT_NEAR(glm::length(first), 1.0f, kPathTolerance);
  EXPECT_NEAR(glm::dot(first, second), -1.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
