/*
 * Drives navigation agents through small test levels in steps of 1/60 s and checks where they end
 * up, which path status they report and how often they count an arrival. A test sets up ground,
 * walls, agent and goal under the shared level object before it steps the world, and some change
 * the goal between steps. Frame counts are chosen from distance and speed: 240 frames at 4 units/s
 * allow 16 units of walking. Tests that count messages open their log capture before the first
 * frame.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "engine/base/log.h"
#include "nav_fixture.h"

namespace engine {
namespace {

class NavAgentTest : public NavTest {
 protected:
  // A floor of 20 × 20 with a wall 8 long across the way from (0, 0, -6) to (0, 0, 6)
  void WalledFloor() {
    level.AddComponent<NavMeshSurface>().groundSize = {20, 20};
    // The wall covers x from -3 to 5, so it is off centre and the way round its end at -3 is the
    // shorter one.
    Wall("Wall", {1, 0.5f, 0}, {8, 1, 1});
  }
  Transform& Goal(glm::vec3 position) { return Place("Goal", position).transform(); }
  bool InsideAWall(glm::vec3 position) {
    // The sphere sits at half the height of the walls and spans y from 0.2 to 0.8. Its radius of
    // 0.3 stays below the agent's 0.5, which leaves room for the mesh's rounding.
    return !world.physics()
                .OverlapSphere({position.x, 0.5f, position.z}, 0.3f, kAllLayers, false)
                .empty();
  }
};

TEST_F(NavAgentTest, WalksAroundAWallToItsTargetAndArrivesOnce) {
  WalledFloor();
  // Its origin rides half a unit above the floor, as a box standing on it would
  auto& agent = Agent({0, 0.5f, -6});
  agent.target = &Goal({0, 0, 6});
  float walked = 0.0f;
  glm::vec3 last = Position(agent);
  // 600 frames at 4 units/s allow 40 units, far more than the detour needs, so the limit only ends
  // a run in which the agent is stuck.
  for (int frame = 0; frame < 600 && !agent.reachedDestination(); ++frame) {
    Frames(1);
    walked += glm::distance(last, Position(agent));
    last = Position(agent);
    ASSERT_FALSE(InsideAWall(last)) << "frame " << frame;
    EXPECT_NEAR(last.y, 0.5f, 0.05f);
  }
  ASSERT_TRUE(agent.reachedDestination());
  EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
  EXPECT_LT(Flat(Position(agent), {0, 0, 6}), 0.05f);
  // The straight line is 12 long, while even a path touching the wall's end at x = -3 is over 13.
  EXPECT_GT(walked, 12.5f) << "round the wall, not through it";
  EXPECT_EQ(agent.arrivals, 1);
  Frames(30);
  EXPECT_EQ(agent.arrivals, 1) << "standing at the target is one arrival";
}

TEST_F(NavAgentTest, WalksAtItsSpeedFacingTheWayItGoes) {
  level.AddComponent<NavMeshSurface>().groundSize = {20, 20};
  auto& agent = Agent({0, 0, -8}, 3.0f);
  agent.SetDestination({0, 0, 8});
  Frames(60);
  // 60 frames at 3 units/s cover 3 units, so z goes from -8 to -5 and 13 of the 16 units remain.
  EXPECT_NEAR(Position(agent).z, -5.0f, 0.1f);
  EXPECT_NEAR(agent.remainingDistance(), 13.0f, 0.1f);
  EXPECT_GT(glm::dot(agent.transform().forward(), glm::vec3(0, 0, 1)), 0.99f);
  EXPECT_FALSE(agent.reachedDestination());
}

class NavAgentStoppingTest : public NavAgentTest, public ::testing::WithParamInterface<float> {};

TEST_P(NavAgentStoppingTest, StopsThatFarFromTheEnd) {
  const float stopping = GetParam();
  level.AddComponent<NavMeshSurface>().groundSize = {20, 20};
  auto& agent = Agent({0, 0, -5});
  agent.stoppingDistance = stopping;
  agent.target = &Goal({0, 0, 5});
  // The longest case walks 10 units in 150 frames at 4 units/s. The rest is slack in which the
  // agent must neither creep on nor arrive twice.
  Frames(240);
  ASSERT_TRUE(agent.reachedDestination());
  EXPECT_EQ(agent.arrivals, 1);
  EXPECT_NEAR(Flat(Position(agent), {0, 0, 5}), stopping, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Distances, NavAgentStoppingTest, ::testing::Values(0.0f, 1.0f, 2.5f));

TEST_F(NavAgentTest, StartingWithinTheStoppingDistanceArrivesWithoutMoving) {
  level.AddComponent<NavMeshSurface>().groundSize = {20, 20};
  auto& agent = Agent({0, 0, 0});
  agent.stoppingDistance = 2.0f;
  agent.target = &Goal({1, 0, 0});
  Frames(2);
  EXPECT_TRUE(agent.reachedDestination());
  EXPECT_EQ(agent.arrivals, 1);
  EXPECT_LT(glm::distance(Position(agent), {0, 0, 0}), 1e-4f);
}

TEST_F(NavAgentTest, AMovedTargetIsWalkedToAgainAndReachedAgain) {
  WalledFloor();
  auto& agent = Agent({0, 0, -6});
  Transform& goal = Goal({-6, 0, -6});
  agent.target = &goal;
  // The 6 units take 90 of these frames. The count must be exactly one here, or the second arrival
  // below could not be told from a repeated first one.
  Frames(180);
  ASSERT_EQ(agent.arrivals, 1);
  // The agent holds the goal's transform rather than a position, so moving the goal is enough to
  // send it off again.
  goal.SetPosition({0, 0, 6});
  Frames(1);
  EXPECT_FALSE(agent.reachedDestination()) << "on its way again";
  Frames(300);
  EXPECT_TRUE(agent.reachedDestination());
  EXPECT_EQ(agent.arrivals, 2);
  EXPECT_LT(Flat(Position(agent), {0, 0, 6}), 0.05f);
}

TEST_F(NavAgentTest, ADestinationSetByCodeReplacesTheTarget) {
  level.AddComponent<NavMeshSurface>().groundSize = {20, 20};
  auto& agent = Agent({0, 0, 0});
  agent.target = &Goal({5, 0, 0});
  // One frame lets the agent set off for the target, so the destination below replaces a walk
  // already begun.
  Frames(1);
  agent.SetDestination({-5, 0, 0});
  EXPECT_FALSE(agent.target);
  Frames(180);
  EXPECT_TRUE(agent.reachedDestination());
  EXPECT_LT(Flat(Position(agent), {-5, 0, 0}), 0.05f);
}

TEST_F(NavAgentTest, AnUnreachableTargetIsApproachedButNeverReached) {
  Room("Outer", {0, 0, 0}, 20);
  Room("Vault", {5, 0, 5}, 3);
  auto& agent = Agent({-5, 0, -5});
  agent.target = &Goal({5, 0, 5});
  Frames(300);
  EXPECT_EQ(agent.pathStatus(), NavPathStatus::Partial);
  EXPECT_FALSE(agent.reachedDestination());
  EXPECT_EQ(agent.arrivals, 0);
  const glm::vec3 stopped = Position(agent);
  // The vault's walls reach 2.5 from its centre. With the agent's radius of 0.5 added, the corner
  // lies 3 * sqrt(2) = 4.24 from the centre, just within the limit.
  EXPECT_LT(Flat(stopped, {5, 0, 5}), 4.5f) << "walked up to the vault";
  Frames(60);
  EXPECT_EQ(Position(agent), stopped) << "and stays there";
}

TEST_F(NavAgentTest, AnAgentWithoutAMeshStaysStill) {
  LogCapture log;
  auto& agent = Agent({0, 0, 0});
  agent.target = &Goal({5, 0, 0});
  Frames(60);
  EXPECT_EQ(Position(agent), glm::vec3(0, 0, 0));
  EXPECT_EQ(agent.pathStatus(), NavPathStatus::None);
  EXPECT_FALSE(agent.reachedDestination());
  EXPECT_EQ(agent.arrivals, 0);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "The nav mesh of Level cannot be built: there are no static colliders"));
}

TEST_F(NavAgentTest, TheLevelRootGetsASurfaceWhenThereIsNone) {
  Room("Room", {0, 0, 0}, 8);
  auto& holder = Place("Holder", {0, 0, 0});
  // Built without Agent(), so the speed is the component's default. The way is about 5.7 units,
  // which 120 frames cover from 2.9 units/s upwards.
  auto& agent = Place("Agent", {-2, 0, -2}, &holder).AddComponent<CountingAgent>();
  agent.SetDestination({2, 0, 2});
  Frames(120);
  EXPECT_TRUE(level.GetComponent<NavMeshSurface>());
  EXPECT_FALSE(holder.GetComponent<NavMeshSurface>());
  EXPECT_TRUE(agent.reachedDestination());
}

TEST_F(NavAgentTest, AnAgentOffTheMeshWarnsOnceAndStaysStill) {
  level.AddComponent<NavMeshSurface>().groundSize = {10, 10};
  LogCapture log;
  auto& agent = Agent({0, 0, 40});
  Transform& goal = Goal({0, 0, 0});
  agent.target = &goal;
  Frames(10);
  // Moving the goal gives the agent a reason to look for a path again; that second failure must
  // not add a warning.
  goal.SetPosition({1, 0, 0});
  Frames(10);
  EXPECT_EQ(Position(agent), glm::vec3(0, 0, 40));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "The agent Level/Agent stands off its nav mesh"));
}

}  // namespace
}  // namespace engine
