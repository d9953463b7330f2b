/*
 * Builds nav meshes over small levels and checks the paths found on them and the errors logged
 * when no mesh can be built. A test places its colliders first, then adds a NavMeshSurface to the
 * level and asks it for the mesh, and finally asks the mesh for paths or nearest points. That
 * order matters, because the mesh is made from the colliders and settings present when it is asked
 * for. Paths are judged by their status, their corners and their distance from the colliders, with
 * tolerances that leave room for the rounding of the voxels.
 */
#include "engine/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <ostream>
#include <string>

#include "engine/base/log.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "nav_fixture.h"

namespace engine {
namespace {

float Length(const NavPath& path) {
  float length = 0.0f;
  // Starting at the second corner makes a path of no corners or only one measure 0.
  for (size_t i = 1; i < path.corners.size(); ++i) {
    length += glm::distance(path.corners[i - 1], path.corners[i]);
  }
  return length;
}

class NavMeshTest : public NavTest {
 protected:
  // 20 × 20 around the level's origin unless told
  const NavMesh* Mesh(glm::vec2 groundSize = {20, 20}) {
    // The ground size is set before the mesh is asked for, since the build reads it. A size of
    // zero takes the ground from the static colliders instead.
    auto& surface = level.AddComponent<NavMeshSurface>();
    surface.groundSize = groundSize;
    return surface.navMesh();
  }

  // Every point of the path, a tenth of a unit apart, keeps clear of the colliders
  void ExpectClear(const NavPath& path, float clearance) {
    for (size_t i = 1; i < path.corners.size(); ++i) {
      const glm::vec3 a = path.corners[i - 1], b = path.corners[i];
      // Adding 1 keeps the steps within a tenth and avoids a division by zero when two corners
      // coincide: a leg of 0.25 gives 2 + 1 = 3 steps of about 0.083.
      const int samples = static_cast<int>(glm::distance(a, b) / 0.1f) + 1;
      for (int s = 0; s <= samples; ++s) {
        const glm::vec3 point = a + (b - a) * (static_cast<float>(s) / samples);
        // Raised by half a unit, the sphere is centred at mid-height of walls that are 1 high and
        // stand on the floor.
        EXPECT_TRUE(world.physics()
                        .OverlapSphere(point + glm::vec3(0, 0.5f, 0), clearance, kAllLayers, false)
                        .empty())
            << "at " << point.x << ", " << point.z;
      }
    }
  }
};

// One obstacle for the path to go round. The lambdas that place it capture nothing, so they
// convert to a plain function pointer, and GoogleTest finds PrintTo and shows the name in place of
// raw bytes.
struct ObstacleCase {
  std::string name;
  void (*place)(NavMeshTest&);

  friend void PrintTo(const ObstacleCase& c, std::ostream* out) { *out << c.name; }
};

class NavMeshObstacleTest : public NavMeshTest,
                            public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(NavMeshObstacleTest, PathsGoAroundAStaticCollider) {
  GetParam().place(*this);
  const NavMesh* mesh = Mesh();
  ASSERT_NE(mesh, nullptr);
  const glm::vec3 from{0, 0, -6}, to{0, 0, 6};
  const NavPath path = mesh->FindPath(from, to);
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  // A straight path has just its two ends as corners, so a third one proves a bend.
  EXPECT_GT(path.corners.size(), 2u) << "the straight line crosses the obstacle";
  EXPECT_LT(Flat(path.corners.front(), from), 0.2f);
  EXPECT_LT(Flat(path.corners.back(), to), 0.2f);
  // The straight line is 12 long. Round the box, which spans x from -3 to 5, the path has to swing
  // out to about x = -3.5 and comes to about 14, well above the bound.
  EXPECT_GT(Length(path), 12.5f);
  // The mesh keeps the agent's radius (0.5) from every wall, less the voxels' rounding
  ExpectClear(path, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, NavMeshObstacleTest,
    ::testing::Values(
        ObstacleCase{"Box",
                     [](NavMeshTest& t) {
                       t.Wall("Wall", {1, 0.5f, 0}, {8, 1, 1});
                     }},
        ObstacleCase{"RotatedScaledBox",
                     [](NavMeshTest& t) {
                       auto& wall = t.Wall("Wall", {1, 0.5f, 0}, {1, 1, 1});
                       // Stretched to 8 along its own z and then turned by 90 degrees, the unit
                       // box covers the same ground as the plain Box case. A build that used only
                       // the collider's size would see a cube and let the path through its ends.
                       wall.transform().SetLocalScale({1, 1, 8});
                       wall.transform().SetEulerAngles({0, 90, 0});
                     }},
        ObstacleCase{"Sphere",
                     [](NavMeshTest& t) {
                       t.Place("Ball", {0, 0, 0}).AddComponent<SphereCollider>().SetRadius(2.5f);
                     }},
        ObstacleCase{"LyingCapsule",
                     [](NavMeshTest& t) {
                       auto& log = t.Place("Log", {1, 0.5f, 0}).AddComponent<CapsuleCollider>();
                       // Laid along x, so that the capsule crosses the line from start to
                       // destination.
                       log.SetDirection(0);
                       log.SetHeight(8);
                     }}),
    [](const auto& info) { return info.param.name; });

// Each of the three walls spans x from -4 to 4 across the straight line, so a single one that
// blocked would bend the path and add a corner.
TEST_F(NavMeshTest, OnlyStaticSolidCollidersBlock) {
  auto& trigger = Wall("Trigger", {0, 0.5f, 0}, {8, 1, 1});
  trigger.SetIsTrigger(true);
  auto& moving = Wall("Crate", {0, 0.5f, 3}, {8, 1, 1});
  // A kinematic body is enough to make its collider count as moving, although nothing moves it
  // here.
  moving.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
  auto& off = Wall("Disabled", {0, 0.5f, -3}, {8, 1, 1});
  off.SetEnabled(false);
  auto& agent = Agent({0, 0, -6});
  // The agent's own box stands right on the start of the path, which would be off the mesh if the
  // box were cut out of it.
  agent.gameObject().AddComponent<BoxCollider>();
  const NavMesh* mesh = Mesh();
  ASSERT_NE(mesh, nullptr);
  const NavPath path = mesh->FindPath({0, 0, -6}, {0, 0, 6});
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_EQ(path.corners.size(), 2u) << "straight through";
}

TEST_F(NavMeshTest, ADestinationInASealedRoomEndsAtTheNearestReachablePoint) {
  Room("Outer", {0, 0, 0}, 20);
  Room("Vault", {5, 0, 5}, 3);
  const NavMesh* mesh = Mesh({0, 0});
  ASSERT_NE(mesh, nullptr);
  const NavPath path = mesh->FindPath({-5, 0, -5}, {5, 0, 5});
  ASSERT_EQ(path.status, NavPathStatus::Partial);
  // Outside the vault's walls, which reach 2.5 from its centre, plus the agent's radius
  const glm::vec3 end = path.corners.back();
  // The larger of the two offsets measures distance from a square. The walls' outer faces at 2.5
  // plus the radius of 0.5 give 3.0, and 2.8 leaves 0.2 for the voxels.
  EXPECT_GT(std::max(std::abs(end.x - 5), std::abs(end.z - 5)), 2.8f);
  // The farthest points of that square ring are its corners, 3 × √2 or about 4.24 from the centre,
  // so an end anywhere beside the vault fits within 4.5.
  EXPECT_LT(Flat(end, {5, 0, 5}), 4.5f) << "beside the vault";
}

TEST_F(NavMeshTest, ADestinationInsideAWallIsUnreachable) {
  Wall("Pillar", {0, 0.5f, 0}, {4, 1, 4});
  const NavMesh* mesh = Mesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->FindPath({0, 0, -5}, {0, 0, 0}).status, NavPathStatus::Partial);
  // The pillar's face is at z = 2, so z = 3 lies 1 away from it and outside the agent's radius of
  // 0.5.
  EXPECT_EQ(mesh->FindPath({0, 0, -5}, {0, 0, 3}).status, NavPathStatus::Complete);
}

TEST_F(NavMeshTest, AStartOffTheMeshHasNoPath) {
  Wall("Pillar", {0, 0.5f, 0}, {4, 1, 4});
  const NavMesh* mesh = Mesh();
  ASSERT_NE(mesh, nullptr);
  // The ground ends at z = 10. A start far off the mesh gives None, whereas an unreachable
  // destination still gives a Partial path to the nearest point.
  EXPECT_EQ(mesh->FindPath({0, 0, 40}, {0, 0, -3}).status, NavPathStatus::None);
  EXPECT_FALSE(mesh->NearestPoint({0, 0, 40}));
  EXPECT_TRUE(mesh->NearestPoint({0, 0, -3}));
}

struct BadSurfaceCase {
  std::string name;
  // Of a box standing on the origin; none when zero
  glm::vec3 wall;
  NavMeshSettings settings;
  glm::vec2 groundSize;
  std::string why;

  friend void PrintTo(const BadSurfaceCase& c, std::ostream* out) { *out << c.name; }
};

class NavMeshBadSurfaceTest : public NavMeshTest,
                              public ::testing::WithParamInterface<BadSurfaceCase> {};

TEST_P(NavMeshBadSurfaceTest, LogsWhyItCannotBeBuilt) {
  const BadSurfaceCase& c = GetParam();
  // Raised by half its height, the wall stands on the floor instead of reaching below it.
  if (c.wall != glm::vec3(0.0f)) Wall("Wall", {0, c.wall.y * 0.5f, 0}, c.wall);
  LogCapture log;
  auto& surface = level.AddComponent<NavMeshSurface>();
  // Assigned directly, the values skip the check made when content is read, so the build itself
  // has to refuse them.
  surface.settings = c.settings;
  surface.groundSize = c.groundSize;
  // Asked twice on purpose: the failure has to be remembered, so that the second call returns null
  // again without another error.
  EXPECT_EQ(surface.navMesh(), nullptr);
  EXPECT_EQ(surface.navMesh(), nullptr);
  ASSERT_EQ(log.Count(LogLevel::Error), 1) << "once, however often it is asked";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "The nav mesh of Level cannot be built: " + c.why))
      << log.Entries().front().message;
}

// This helper and the three after it change one setting each and leave the others at their
// defaults, so that a case fails for a single reason.
NavMeshSettings Tall(float height) {
  NavMeshSettings settings;
  settings.agentHeight = height;
  return settings;
}
NavMeshSettings Wide(float radius) {
  NavMeshSettings settings;
  settings.agentRadius = radius;
  return settings;
}
NavMeshSettings Cells(float size) {
  NavMeshSettings settings;
  settings.cellSize = size;
  return settings;
}
NavMeshSettings Climb(float height) {
  NavMeshSettings settings;
  settings.maxClimb = height;
  return settings;
}

constexpr glm::vec3 kNoWall{0.0f};
// Gives a case with an unsized ground a static collider, so that the lack of colliders is not what
// gets reported.
constexpr glm::vec3 kBlock{1.0f};

// The cell counts in the messages are the ground size over the cell size: 100 / 0.05 = 2000 each
// way, and 14000 / 0.2 = 70000 by 1 / 0.2 = 5. An agent of radius 3 needs 3 free on each side,
// more than a ground of 4 offers.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshBadSurfaceTest,
    ::testing::Values(
        BadSurfaceCase{"NoStaticColliders", kNoWall, {}, {0, 0}, "there are no static colliders"},
        BadSurfaceCase{
            "NoCellSize", kBlock, Cells(0), {0, 0}, "cellSize must be from 0.05 to 5, got 0"},
        BadSurfaceCase{"CellsBeyondTheirRange",
                       kBlock,
                       Cells(7),
                       {0, 0},
                       "cellSize must be from 0.05 to 5, got 7"},
        BadSurfaceCase{
            "FlatAgent", kBlock, Tall(0), {0, 0}, "agentHeight must be from 0.1 to 5, got 0"},
        BadSurfaceCase{"ClimbBeyondItsRange",
                       kBlock,
                       Climb(1e30f),
                       {0, 0},
                       "maxClimb must be from 0 to 5, got 1e+30"},
        BadSurfaceCase{"AgentWiderThanTheGround", kNoWall, Wide(3), {4, 4}, "nothing is left"},
        // Recast's grid would round to no cells at all, and rasterising wrote outside it
        BadSurfaceCase{"GroundSmallerThanACell",
                       kNoWall,
                       Cells(5),
                       {1, 1},
                       "the ground, 1 × 1, is smaller than one cell of 5"},
        BadSurfaceCase{"TooManyCells",
                       kNoWall,
                       Cells(0.05f),
                       {100, 100},
                       "the area is too large for the cell size: 2000 × 2000 cells of 0.05"},
        // Few cells in all, but more across than the mesh's vertices can number
        BadSurfaceCase{"TooManyCellsAcross",
                       kNoWall,
                       Wide(0),
                       {14000, 1},
                       "the area is too large for the cell size: 70000 × 5 cells of 0.2"},
        BadSurfaceCase{"CollidersReachingTooFarUp",
                       {1, 1e30f, 1},
                       {},
                       {0, 0},
                       "the colliders reach 1e+30 up from the lowest to the highest, more than "
                       "8191 cells of 0.1"}),
    [](const auto& info) { return info.param.name; });

TEST_F(NavMeshTest, AGivenGroundNeedsNoColliders) {
  const NavMesh* mesh = Mesh({10, 10});
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->FindPath({-3, 0, -3}, {3, 0, 3}).status, NavPathStatus::Complete);
  // The ground ends at x = 5, so the destination at 30 is off the mesh and the path stops at the
  // nearest point it can reach.
  EXPECT_EQ(mesh->FindPath({-3, 0, -3}, {30, 0, 3}).status, NavPathStatus::Partial);
}

// The room's walls span x from 26 to 34, and the ground is taken from them. Both ends of the path
// are 1 from the inner faces, while the origin is 26 from the nearest wall.
TEST_F(NavMeshTest, AnUnsizedGroundFitsTheStaticColliders) {
  Room("Room", {30, 0, 0}, 6);
  const NavMesh* mesh = Mesh({0, 0});
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->FindPath({28, 0, -2}, {32, 0, 2}).status, NavPathStatus::Complete);
  EXPECT_FALSE(mesh->NearestPoint({0, 0, 0})) << "no ground far from the colliders";
}

}  // namespace
}  // namespace engine
