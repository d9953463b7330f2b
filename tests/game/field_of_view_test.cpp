// Tests for the view cone: what a scan reports and shows, behind walls, at the detection sphere's
// edge, in the main cone and in peripheral vision; the scan's rhythm; and the fan mesh with its
// outline, cut by walls and refined at their corners, the same as the ray-by-ray definition in
// random rooms, kept while nothing moves and flat with its normals up.
#include "actors/field_of_view/field_of_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <random>
#include <string>
#include <vector>

#include "actors/base_character.h"
#include "actors/crewmate_handler.h"
#include "actors/game_manager.h"
#include "actors/hideable.h"
#include "actors/level_controller.h"
#include "engine/base/euler.h"
#include "engine/base/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/template.h"
#include "game/game_controller.h"
#include "game_world.h"
#include "vocabulary/collision_tags.h"

namespace {

// A character that records what its view cone reports instead of engaging it
class Watcher : public BaseCharacter {
 public:
  // Grows by one entry per report, repeats included, so with a single target in view its size
  // counts the scans that reported it. The pointers are not owned.
  std::vector<BaseCharacter*> seen;

  void Attack(BaseCharacter& target) override { seen.push_back(&target); }
};

// Something a cone can see: a character with a box collider on the crewmates' layer, drawn by a
// mesh renderer that its hideable switches
struct Crate {
  // The world owns all three, so a crate must not be used after MakeWorld has replaced that world.
  engine::GameObject* object;
  BaseCharacter* character;
  engine::MeshRenderer* renderer;
};

class FieldOfViewTest : public GameWorldTest {
 protected:
  // Tests with a table of scenes call MakeWorld again for each row, to start from an empty world.
  void SetUp() override { MakeWorld(); }

  // The shipped cone on a watcher standing at `position` facing `yaw`; `setup` runs before the
  // cone wakes and makes its first scan
  FieldOfView& Cone(glm::vec3 position, float yaw,
                    const std::function<void(FieldOfView&)>& setup = {}) {
    // Holds back waking until the function returns. The first scan therefore runs after `setup`
    // but before the caller has the reference, and whatever that scan should find must already be
    // in the world.
    engine::World::BuildScope scope(*world_);
    auto& watcher = world_->CreateGameObject("Watcher");
    watcher.transform().SetPosition(position);
    watcher.transform().SetEulerAngles({0.0f, yaw, 0.0f});
    watcher.AddComponent<Watcher>();
    engine::GameObject* cone = world_->Instantiate(
        *world_->resources().Load<engine::Template>("ViewCone"), &watcher.transform());
    auto* fov = cone->GetComponent<FieldOfView>();
    if (setup) setup(*fov);
    return *fov;
  }
  Watcher& WatcherOf(FieldOfView& cone) { return *cone.GetComponentInParent<Watcher>(); }

  // The box spans 1.5 in height with its centre at 0.75, so a crate placed at y 0 stands on the
  // ground.
  Crate MakeCrate(glm::vec3 position) {
    auto& object = world_->CreateGameObject("Crate");
    object.SetLayer(static_cast<int>(Layer::ColliderPlayer));
    object.transform().SetPosition(position);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize({0.6f, 1.5f, 0.6f});
    box.SetCenter({0.0f, 0.75f, 0.0f});
    auto& character = object.AddComponent<BaseCharacter>();
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    object.AddComponent<Hideable>();
    return {&object, &character, &renderer};
  }

  // The shipped wall, centred at `center` with the given size
  engine::GameObject& Wall(const std::string& name, glm::vec3 center, glm::vec3 size) {
    // The size is applied as a scale. With a height of 1.2, a centre at y 0.6 puts the wall's foot
    // on the ground.
    engine::GameObject* wall =
        world_->Instantiate(*world_->resources().Load<engine::Template>("Wall"));
    wall->SetName(name);
    wall->transform().SetPosition(center);
    wall->transform().SetLocalScale(size);
    return *wall;
  }

  // At `degrees` of yaw and `distance` from the watcher at the origin facing +z
  static glm::vec3 At(float degrees, float distance) {
    // Yaw turns from +z towards +x, so 90 degrees at 8 is (8, 0, 0) and 180 degrees is (0, 0, -8).
    const float radians = degrees * engine::kDegToRad;
    return {std::sin(radians) * distance, 0.0f, std::cos(radians) * distance};
  }

  // Counts whole-message matches at Info level; a line that merely contains the text is not
  // counted.
  static int CountInfo(const engine::LogCapture& log, const std::string& message) {
    int count = 0;
    for (const auto& entry : log.Entries()) {
      count += entry.level == engine::LogLevel::Info && entry.message == message;
    }
    return count;
  }

  // Keeps the scans' log lines off the console
  engine::LogCapture quiet;
};

TEST_F(FieldOfViewTest, ACrewmateBehindAWallIsNotReportedAndEachScanLogsTheWall) {
  ASSERT_NO_FATAL_FAILURE(PlayTestLevel("TestLevel"));
  CrewmateHandler* crewmate = GameController::Instance()->CurrentLevel->Crewmates.front().get();
  crewmate->transform().SetPosition({30.0f, 0.0f, 10.0f});
  // The crewmate stands 10 ahead, well inside the radius of 20, so the wall added later is the one
  // thing that can hide him.
  FieldOfView& cone =
      Cone({30.0f, 0.0f, 0.0f}, 0.0f, [](FieldOfView& fov) { fov.viewRadius = 20.0f; });
  Watcher& watcher = WatcherOf(cone);
  ASSERT_EQ(watcher.seen, std::vector<BaseCharacter*>{crewmate}) << "seen in the open at once";

  Wall("Bulkhead", {30.0f, 0.6f, 5.0f}, {4.0f, 1.2f, 0.5f});
  watcher.seen.clear();
  // Begun after the opening scan, so that scan's lines stay out of the count.
  engine::LogCapture log;
  // 55 frames last about 0.92 s and hold the scans at 0.2, 0.4, 0.6 and 0.8 s; stopping short of 1
  // s keeps a fifth scan from landing on the boundary.
  Step(55);
  EXPECT_TRUE(watcher.seen.empty());
  EXPECT_EQ(CountInfo(log, "Hit info: Bulkhead"), 4) << "one line per scan, every 0.2 s";
}

TEST_F(FieldOfViewTest, TheDetectionSphereStopsHalfAUnitShortOfTheDrawnCone) {
  struct Case {
    // Distance to the near side of the target's sphere, whose centre lies one radius of 0.5
    // further out.
    float nearest;
    bool found;
  };
  // A view radius of 10 detects up to 9.5, so the two rows sit 0.1 on either side of that limit.
  for (const Case c : {Case{9.4f, true}, Case{9.6f, false}}) {
    MakeWorld();
    auto& target = world_->CreateGameObject("Target");
    target.SetLayer(static_cast<int>(Layer::ColliderPlayer));
    target.transform().SetPosition({0.0f, 0.1f, c.nearest + 0.5f});
    target.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    auto& character = target.AddComponent<BaseCharacter>();
    FieldOfView& cone = Cone({0.0f, 0.0f, 0.0f}, 0.0f, [](FieldOfView& fov) {
      fov.viewRadius = 10.0f;
      fov.meshResolution = 1;
    });
    Step();
    EXPECT_EQ(WatcherOf(cone).seen.size(), c.found ? 1u : 0u) << "nearest " << c.nearest;
    if (c.found) {
      EXPECT_EQ(WatcherOf(cone).seen.front(), &character);
    }
    // One ray per degree over 90 degrees gives 91 points, and index 45 is the ray straight ahead,
    // at the target.
    const glm::vec3 ahead = cone.viewPoints[cone.viewPoints.size() / 2];
    EXPECT_NEAR(glm::distance(ahead, cone.transform().position()), 10.0f, 1e-4f)
        << "the fan reaches past the target";
  }
}

TEST_F(FieldOfViewTest, AFanWithoutObstaclesHasAPointPerRayAndATriangleBetweenEachTwo) {
  struct Case {
    float viewAngle;
    int meshResolution;
    size_t points;
  };
  // Rays are angle times resolution, rounded with halves going to the even number, and points are
  // one more. 0.75 × 10 = 7.5 becomes 8 rays and 9 points, while 0.25 × 10 = 2.5 becomes 2 rays
  // and 3 points.
  const Case cases[] = {
      {90.0f, 10, 901},
      {0.75f, 10, 9},
      {0.25f, 10, 3},
      // Fewer rays than one: one interval all the same
      {0.04f, 10, 2},
      {90.0f, 0, 2},
      {0.0f, 10, 2},
  };
  FieldOfView& cone =
      Cone({2.0f, 0.0f, 3.0f}, 30.0f, [](FieldOfView& fov) { fov.viewRadius = 6.0f; });
  const glm::vec3 origin = cone.transform().position();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.viewAngle) + " degrees at " + std::to_string(c.meshResolution));
    cone.viewAngle = c.viewAngle;
    cone.meshResolution = c.meshResolution;
    // The changed angle and resolution take effect on the next frame, without waking the cone
    // again.
    Step();
    ASSERT_EQ(cone.viewPoints.size(), c.points);
    for (const glm::vec3& point : cone.viewPoints) {
      EXPECT_NEAR(glm::distance(point, origin), 6.0f, 1e-4f);
      EXPECT_NEAR(point.y, origin.y, 1e-5f) << "flat, at the cone's height";
    }
    const glm::vec3 first = glm::normalize(cone.viewPoints.front() - origin);
    // The fan starts at its negative edge, so the points run in order of rising yaw.
    EXPECT_NEAR(glm::dot(first, cone.DirFromAngle(-c.viewAngle / 2, false)), 1.0f, 1e-5f);
    const engine::Mesh& mesh = *cone.viewMesh;
    EXPECT_EQ(mesh.name(), "View Mesh");
    // One vertex more than the points: the apex comes first, which shifts each point's vertex
    // index up by one.
    ASSERT_EQ(mesh.vertices().size(), c.points + 1);
    ASSERT_EQ(mesh.triangles().size(), 3 * (c.points - 1));
    EXPECT_EQ(mesh.vertices().front(), glm::vec3(0.0f));
    // With 901 points the last triangle is number 899, counted from 0, and its third index is 901,
    // the final vertex.
    EXPECT_EQ(mesh.triangles()[3 * (c.points - 2) + 2], c.points) << "the last triangle closes";
    // Local to the cone, which faces its own +z
    const glm::vec3 local = mesh.vertices().back();
    EXPECT_NEAR(local.y, 0.0f, 1e-5f);
    // The watcher's yaw of 30 degrees must not show up here: in the cone's own space the last
    // point lies at plus half the view angle.
    EXPECT_NEAR(std::atan2(local.x, local.z) * engine::kRadToDeg, c.viewAngle / 2, 1e-3f);
  }
  EXPECT_EQ(cone.viewMeshFilter->mesh(), cone.viewMesh) << "the holder draws the fan";
}

TEST_F(FieldOfViewTest, AWallCutsTheFanAndEdgeSearchesCloseInOnItsCorners) {
  struct Case {
    int iterations;
    size_t points;
    // Largest distance allowed between a corner and the nearest fan point on the wall's front
    // face.
    float worstGapToCorner;
  };
  // One ray per degree: neighbouring rays land about 0.09 apart at the corners
  for (const Case c : {Case{0, 91, 0.1f}, Case{6, 95, 0.004f}}) {
    SCOPED_TRACE(std::to_string(c.iterations) + " bisection steps");
    MakeWorld();
    // Across the cone 5 ahead, from x -2 to 2
    Wall("Bulkhead", {0.0f, 0.6f, 5.25f}, {4.0f, 1.2f, 0.5f});
    FieldOfView& cone = Cone({0.0f, 0.0f, 0.0f}, 0.0f, [&](FieldOfView& fov) {
      fov.viewRadius = 10.0f;
      fov.meshResolution = 1;
      fov.edgeResolveIterations = c.iterations;
      fov.edgeDstThreshold = 0.5f;
    });
    Step();
    ASSERT_EQ(cone.viewPoints.size(), c.points);
    const glm::vec3 origin = cone.transform().position();
    int onTheWall = 0, atFullReach = 0;
    for (const glm::vec3& point : cone.viewPoints) {
      // The two counts cannot overlap: the front face is at most about 5.4 away, far short of the
      // reach of 10.
      onTheWall += std::abs(point.z - 5.0f) < 1e-4f && std::abs(point.x) <= 2.0f + 1e-4f;
      atFullReach += std::abs(glm::distance(point, origin) - 10.0f) < 1e-4f;
    }
    // A point in neither group would be one floating between the wall and the outer arc.
    EXPECT_EQ(onTheWall + atFullReach, static_cast<int>(c.points)) << "every point on either";
    EXPECT_GT(onTheWall, 40);
    EXPECT_GT(atFullReach, 40);
    for (float side : {-2.0f, 2.0f}) {
      float gap = 1e9f;
      for (const glm::vec3& point : cone.viewPoints) {
        // Points off the front face are left out, so only those on the wall count towards the gap.
        if (std::abs(point.z - 5.0f) < 1e-4f) gap = std::min(gap, std::abs(point.x - side));
      }
      EXPECT_LT(gap, c.worstGapToCorner) << "corner " << side;
    }
    EXPECT_EQ(cone.viewMesh->triangles().size(), 3 * (c.points - 1));
  }
}

TEST_F(FieldOfViewTest, PeripheralVisionShowsWhatIsAroundButNeverAttacksIt) {
  struct Case {
    const char* name;
    float degrees;
    float distance;
    bool peripheral;
    bool wall;
    bool shown;
    bool attacked;
  };
  // The cone covers 45 degrees to either side, which puts 30 inside it and 60 outside. All
  // distances are within the view radius of 20, so the row at 11 fails on the peripheral radius of
  // 10 alone.
  const Case cases[] = {
      {"30 degrees off at 8: in the cone", 30, 8, true, false, true, true},
      {"60 degrees off at 8: peripheral", 60, 8, true, false, true, false},
      {"behind at 8: peripheral", 180, 8, true, false, true, false},
      {"60 degrees off at 8 without peripheral vision", 60, 8, false, false, false, false},
      {"60 degrees off at 11: past the peripheral radius", 60, 11, true, false, false, false},
      {"60 degrees off at 8 behind a wall", 60, 8, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeWorld();
    const Crate crate = MakeCrate(At(c.degrees, c.distance));
    // Starts in the opposite state to the expected one, so the check passes only if something
    // switched the renderer.
    crate.renderer->SetEnabled(!c.shown);
    if (c.wall) {
      // Halfway to the crate, so the wall blocks the line of sight without reaching either the
      // watcher or the crate.
      const glm::vec3 between = At(c.degrees, c.distance / 2);
      Wall("Wall", {between.x, 0.6f, between.z}, {3.0f, 1.2f, 3.0f});
    }
    FieldOfView& cone = Cone({0.0f, 0.0f, 0.0f}, 0.0f, [&](FieldOfView& fov) {
      fov.viewRadius = 20.0f;
      fov.hasPeripheralVision = c.peripheral;
      fov.viewRadiusPeripheralVision = 10.0f;
    });
    Step();
    EXPECT_EQ(crate.renderer->enabled(), c.shown);
    EXPECT_EQ(WatcherOf(cone).seen.size(), c.attacked ? 1u : 0u);
  }
}

TEST_F(FieldOfViewTest, HideablesFollowTheLatestScanThatFoundThem) {
  const Crate crate = MakeCrate({0.0f, 0.0f, 6.0f});
  // Switched off by hand, so it takes the first scan to show it.
  crate.renderer->SetEnabled(false);
  Cone({0.0f, 0.0f, 0.0f}, 0.0f, [](FieldOfView& fov) { fov.viewRadius = 10.0f; });
  EXPECT_TRUE(crate.renderer->enabled()) << "shown by the first scan";

  engine::GameObject& wall = Wall("Wall", {0.0f, 0.6f, 3.0f}, {2.0f, 1.2f, 0.5f});
  // 13 frames last a little over 0.2 s, long enough for the next scan to have run.
  Step(13);
  EXPECT_FALSE(crate.renderer->enabled()) << "hidden once a wall is in between";
  wall.transform().SetPosition({10.0f, 0.6f, 3.0f});
  Step(13);
  EXPECT_TRUE(crate.renderer->enabled()) << "shown again";

  crate.object->transform().SetPosition({0.0f, 0.0f, 30.0f});
  // Hidden by hand because the last scan left it shown. Staying hidden for half a second proves
  // that no scan reaches it at 30.
  crate.renderer->SetEnabled(false);
  Step(30);
  EXPECT_FALSE(crate.renderer->enabled()) << "out of reach, no scan touches it";
}

TEST_F(FieldOfViewTest, AConeThatFindsAHideableUnseenHidesItThoughAnotherSeesIt) {
  const Crate crate = MakeCrate({0.0f, 0.0f, 6.0f});
  // Behind the crate as seen from the first cone, but between the crate and the second one.
  Wall("Wall", {0.0f, 0.6f, 9.0f}, {2.0f, 1.2f, 0.5f});
  Cone({0.0f, 0.0f, 0.0f}, 0.0f, [](FieldOfView& fov) { fov.viewRadius = 10.0f; });
  ASSERT_TRUE(crate.renderer->enabled());
  // From the far side of the wall; both cones scan in the same frames, this one last
  Cone({0.0f, 0.0f, 12.0f}, 180.0f, [](FieldOfView& fov) { fov.viewRadius = 10.0f; });
  // The second cone's opening scan finds the crate within its radius but blocked, and overrules
  // the first cone.
  EXPECT_FALSE(crate.renderer->enabled());
  // Long enough for both cones to scan again, so the result does not rest on the opening scans
  // alone.
  Step(13);
  EXPECT_FALSE(crate.renderer->enabled());
}

TEST_F(FieldOfViewTest, WithoutVisualisationTheConeDrawsNothingButStillDetects) {
  const Crate crate = MakeCrate({0.0f, 0.0f, 5.0f});
  FieldOfView& cone =
      Cone({0.0f, 0.0f, 0.0f}, 0.0f, [](FieldOfView& fov) { fov.visualizeFieldOfView = false; });
  Step(13);
  // The mesh itself is there from the start and merely empty, so the holder can be read without a
  // null check.
  EXPECT_TRUE(cone.viewMeshFilter->mesh()->vertices().empty());
  EXPECT_TRUE(cone.viewPoints.empty());
  EXPECT_EQ(WatcherOf(cone).seen.size(), 2u) << "at once and 0.2 s later";

  cone.visualizeFieldOfView = true;
  Step();
  // 90 degrees at 10 rays per degree make 900 triangles; the crate in front does not cut the fan.
  EXPECT_EQ(cone.viewMeshFilter->mesh()->triangles().size(), 3u * 900u);
  cone.visualizeFieldOfView = false;
  // Switching off must also empty the mesh, or the last fan would stay on screen.
  Step();
  EXPECT_TRUE(cone.viewMeshFilter->mesh()->triangles().empty()) << "the drawn fan goes away";
  EXPECT_EQ(crate.object->GetComponent<BaseCharacter>(), WatcherOf(cone).seen.front());
}

TEST_F(FieldOfViewTest, ScansRunAtOnceThenEveryPeriodAndStopWithTheObject) {
  MakeCrate({0.0f, 0.0f, 5.0f});
  FieldOfView& cone = Cone({0.0f, 0.0f, 0.0f}, 0.0f);
  Watcher& watcher = WatcherOf(cone);
  EXPECT_EQ(watcher.seen.size(), 1u) << "the first scan runs when the cone wakes";
  // Each second holds five periods of 0.2 s
  Step(60);
  // The opening scan plus five in the second: 1 + 5.
  EXPECT_EQ(watcher.seen.size(), 6u) << "then one every 0.2 s";

  // Changed while the scan routine is running, so the next second still brings five scans: 6 + 5 =
  // 11.
  cone.delayBetweenFOVUpdates = 0.1f;
  Step(60);
  EXPECT_EQ(watcher.seen.size(), 11u) << "the period was read when the cone was enabled";

  watcher.gameObject().SetActive(false);
  Step(60);
  EXPECT_EQ(watcher.seen.size(), 11u) << "an inactive character does not scan";
  watcher.gameObject().SetActive(true);
  // Read without a step in between, which shows that the scan belongs to the activation itself.
  EXPECT_EQ(watcher.seen.size(), 12u) << "activated, it scans at once";
  Step(60);
  // A second at the new period of 0.1 s holds ten scans: 12 + 10.
  EXPECT_EQ(watcher.seen.size(), 22u) << "with the period read anew";

  cone.SetEnabled(false);
  cone.SetEnabled(true);
  // Cleared after the cone is enabled again, so the scan made at that moment is not counted. Had
  // the old routine survived, the following second would bring 20 reports instead of 10.
  watcher.seen.clear();
  Step(60);
  EXPECT_EQ(watcher.seen.size(), 10u) << "switching the cone off and on leaves one routine";
}

TEST_F(FieldOfViewTest, PeripheralVisionAddsTheRestOfTheCircleToTheFan) {
  struct Case {
    float viewAngle;
    int intervals;
    size_t points;
  };
  // The second number is the count of intervals over the whole remainder, not per degree, so 10 of
  // them add 11 points. A negative count adds none, and a cone of 360 degrees leaves no remainder
  // to fill.
  const Case cases[] = {
      {90.0f, 10, 901 + 11},
      // No intervals: one, all the way round
      {90.0f, 0, 901 + 2},
      {90.0f, -1, 901},
      {360.0f, 10, 3601},
  };
  FieldOfView& cone = Cone({0.0f, 0.0f, 0.0f}, 0.0f, [](FieldOfView& fov) {
    fov.viewRadius = 20.0f;
    fov.hasPeripheralVision = true;
    fov.viewRadiusPeripheralVision = 10.0f;
  });
  const glm::vec3 origin = cone.transform().position();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.viewAngle) + " degrees, " + std::to_string(c.intervals));
    cone.viewAngle = c.viewAngle;
    cone.meshResolutionPeripheralVision = c.intervals;
    Step();
    ASSERT_EQ(cone.viewPoints.size(), c.points);
    EXPECT_EQ(cone.viewMesh->triangles().size(), 3 * (c.points - 1));
    // Index at which the peripheral points begin, after those of the cone itself.
    const size_t conePoints = c.viewAngle < 360.0f ? 901 : 3601;
    for (size_t i = conePoints; i < c.points; ++i) {
      EXPECT_NEAR(glm::distance(cone.viewPoints[i], origin), 10.0f, 1e-4f);
    }
    // The last two rows add no peripheral points, so there is no start or end to look at.
    if (c.points > conePoints) {
      const glm::vec3 start = glm::normalize(cone.viewPoints[conePoints] - origin);
      const glm::vec3 end = glm::normalize(cone.viewPoints.back() - origin);
      // The remainder runs from +45 degrees the long way round, over 270 degrees, to -45. Both
      // boundary directions therefore appear twice, once at each radius.
      EXPECT_NEAR(glm::dot(start, cone.DirFromAngle(45.0f, false)), 1.0f, 1e-5f);
      EXPECT_NEAR(glm::dot(end, cone.DirFromAngle(-45.0f, false)), 1.0f, 1e-5f);
    }
  }
}

// The outline as the cone's rules define it, one general ray cast a ray, each bisection step
// after the other
std::vector<glm::vec3> OutlineRayByRay(engine::PhysicsWorld& physics, const FieldOfView& fov) {
  const glm::vec3 origin = fov.transform().position();
  const float yaw = fov.transform().eulerAngles().y;
  auto viewCast = [&](float angle, float radius) {
    // Passed as global because the sweeps below already add the cone's yaw; adding it here again
    // would turn the rays twice.
    const glm::vec3 v = fov.DirFromAngle(angle, true);
    if (const auto hit = physics.Raycast(origin, v, radius, fov.obstacleMask)) {
      return ViewCastInfo{true, hit->point, hit->distance, angle};
    }
    // A miss still gives a point, at full reach, so the outline has no holes.
    return ViewCastInfo{false, origin + v * radius, radius, angle};
  };
  std::vector<glm::vec3> points;
  // Walks the rays in order and, wherever two neighbours disagree, inserts the points found by
  // bisection between them.
  auto sweep = [&](int intervals, float radius, auto angleAt) {
    ViewCastInfo previous;
    for (int i = 0; i <= intervals; ++i) {
      const ViewCastInfo n = viewCast(angleAt(i), radius);
      const bool exceeded = std::abs(previous.distance - n.distance) > fov.edgeDstThreshold;
      // The first ray has no neighbour to compare with. After that an edge is a change between hit
      // and miss, or two hits whose distances differ by more than the threshold, as where a near
      // wall covers a far one. Two misses are never an edge.
      if (i > 0 && (previous.hit != n.hit || (previous.hit && n.hit && exceeded))) {
        float lo = previous.angle, hi = n.angle;
        // Zero means not found yet. With a single iteration just one of the two is set, so such an
        // edge adds one point and not two.
        glm::vec3 a{0.0f}, b{0.0f};
        for (int k = 0; k < fov.edgeResolveIterations; ++k) {
          const float mid = (lo + hi) / 2;
          const ViewCastInfo c = viewCast(mid, radius);
          // The middle ray is compared with the ray before the edge, not with the latest `lo`. If
          // it agrees, the edge lies further on and the lower bound moves up; otherwise the upper
          // bound comes down.
          if (c.hit == previous.hit &&
              std::abs(previous.distance - c.distance) <= fov.edgeDstThreshold) {
            lo = mid;
            a = c.point;
          } else {
            hi = mid;
            b = c.point;
          }
        }
        // The lower side goes first and the ray after the edge last, which keeps the points in
        // order of angle for the triangles.
        if (a != glm::vec3(0.0f)) points.push_back(a);
        if (b != glm::vec3(0.0f)) points.push_back(b);
      }
      points.push_back(n.point);
      previous = n;
    }
  };
  // Rounds halves to even, like the counts expected of the cone itself. The result must be at
  // least 1, as the step is divided by it.
  const int rays = static_cast<int>(std::nearbyint(fov.viewAngle * fov.meshResolution));
  const float step = fov.viewAngle / static_cast<float>(rays);
  sweep(rays, fov.viewRadius, [&](int i) { return yaw - fov.viewAngle / 2 + step * i; });
  if (fov.hasPeripheralVision) {
    // Must not be zero when peripheral vision is on, since the angles are divided by it.
    const int j = fov.meshResolutionPeripheralVision;
    sweep(j, fov.viewRadiusPeripheralVision,
          [&](int k) { return yaw + fov.viewAngle / 2 + (360.0f - fov.viewAngle) * k / j; });
  }
  return points;
}

TEST_F(FieldOfViewTest, TheFanIsTheRayByRayOutlineInRandomRooms) {
  struct Case {
    float radius;
    float threshold;
    int iterations;
    bool peripheral;
  };
  // A threshold of 0 makes any difference in distance between neighbouring hits an edge, so those
  // rows bisect along whole walls and not just at corners.
  const Case cases[] = {{10.0f, 0.0f, 1, false}, {50.0f, 0.0f, 1, false}, {10.0f, 0.5f, 1, false},
                        {50.0f, 0.5f, 3, false}, {8.0f, 0.0f, 2, true},   {20.0f, 0.2f, 1, true}};
  int edges = 0;
  for (unsigned seed = 1; seed <= 3; ++seed) {
    MakeWorld();
    // Seeded by the loop, so a failing room can be built again from the seed named in the trace.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(-18.0f, 18.0f);
    std::uniform_real_distribution<float> length(1.0f, 7.0f);
    std::uniform_real_distribution<float> yaw(0.0f, 360.0f);
    for (int i = 0; i < 30; ++i) {
      const float l = length(random);
      auto& wall = Wall("Wall", {place(random), 0.6f, place(random)},
                        i % 2 ? glm::vec3(l, 1.2f, 0.5f) : glm::vec3(0.5f, 1.2f, l));
      // Six of the thirty walls are turned, so rays also meet boxes that are not aligned with the
      // axes.
      if (i % 5 == 0) wall.transform().SetEulerAngles({0.0f, yaw(random), 0.0f});
    }
    for (const Case& c : cases) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " radius " + std::to_string(c.radius) +
                   " threshold " + std::to_string(c.threshold));
      FieldOfView& cone =
          Cone({place(random), 0.0f, place(random)}, yaw(random), [&](FieldOfView& fov) {
            fov.viewRadius = c.radius;
            fov.edgeDstThreshold = c.threshold;
            fov.edgeResolveIterations = c.iterations;
            fov.hasPeripheralVision = c.peripheral;
          });
      Step();
      // Computed after the step from the same physics world, so both outlines see the same walls.
      const std::vector<glm::vec3> expected = OutlineRayByRay(world_->physics(), cone);
      ASSERT_EQ(cone.viewPoints.size(), expected.size());
      for (size_t i = 0; i < expected.size(); ++i) {
        // The cone turns precomputed directions where the definition takes a sine and cosine
        // per ray: they agree to a few rounding steps of the angle, which a far point magnifies
        ASSERT_NEAR(glm::distance(cone.viewPoints[i], expected[i]), 0.0f, 2e-5f * c.radius)
            << "point " << i;
      }
      // Counts the points beyond the 901 of an uncut fan; in the peripheral rows that includes the
      // points of the outer circle.
      edges += static_cast<int>(expected.size()) - 901;
      // Switches off the watcher, and the cone with it, so cones of earlier rows do not go on
      // working through the later ones.
      cone.transform().parent()->gameObject()->SetActive(false);
    }
  }
  EXPECT_GT(edges, 1000) << "the walls cut the fans";
}

TEST_F(FieldOfViewTest, AStillConeKeepsItsFlatFanAndAnyMoveBuildsItAgain) {
  auto& wall = Wall("Bulkhead", {0.0f, 0.6f, 5.25f}, {4.0f, 1.2f, 0.5f});
  FieldOfView& cone = Cone({0.0f, 0.0f, 0.0f}, 0.0f, [](FieldOfView& fov) {
    fov.viewRadius = 10.0f;
    fov.edgeDstThreshold = 0.5f;
  });
  Step();
  // Held for the whole test, so rebuilding has to refill this same mesh for the checks below to
  // see it.
  const engine::Mesh& mesh = *cone.viewMesh;
  // Checks that points, vertices, normals and triangles belong to the same build. A failed
  // assertion leaves just this lambda, and the test goes on to the next move.
  auto flatAndWhole = [&](const std::string& when) {
    ASSERT_EQ(mesh.vertices().size(), cone.viewPoints.size() + 1) << when;
    ASSERT_EQ(mesh.normals().size(), mesh.vertices().size()) << when;
    for (const glm::vec3& normal : mesh.normals()) {
      ASSERT_EQ(normal, glm::vec3(0.0f, 1.0f, 0.0f)) << when;
    }
    ASSERT_EQ(mesh.triangles().size(), 3 * (cone.viewPoints.size() - 1)) << when;
    // Triangles fan out from the apex: points i and i + 1 are vertices i + 1 and i + 2, so the
    // first triangle is 0, 1, 2.
    for (uint32_t i = 0; i + 1 < cone.viewPoints.size(); ++i) {
      ASSERT_EQ(mesh.triangles()[3 * i], 0u) << when;
      ASSERT_EQ(mesh.triangles()[3 * i + 1], i + 1) << when;
      ASSERT_EQ(mesh.triangles()[3 * i + 2], i + 2) << when;
    }
  };
  flatAndWhole("first built");
  const uint64_t built = mesh.version();
  Step(5);
  // The version stands for a rebuild: unchanged over five frames means that the fan was kept.
  EXPECT_EQ(mesh.version(), built) << "nothing moved";
  struct Move {
    const char* what;
    std::function<void()> make;
  };
  // The moves add up: by the time the cone turns, the wall already stands at its new place.
  const Move moves[] = {
      {"the wall moved",
       [&] {
         wall.transform().SetPosition({1.0f, 0.6f, 3.25f});
       }},
      {"the cone turned",
       [&] {
         cone.transform().parent()->SetEulerAngles({0.0f, 20.0f, 0.0f});
       }},
      {"the cone stepped",
       [&] {
         cone.transform().parent()->SetPosition({0.5f, 0.0f, 0.0f});
       }},
      {"the cone widened", [&] { cone.viewAngle = 120.0f; }},
      {"the wall left", [&] { wall.SetActive(false); }},
  };
  for (const Move& move : moves) {
    const uint64_t before = mesh.version();
    move.make();
    // The cone sees the physics of the last synchronisation, as its rays always have
    world_->physics().SyncTransforms();
    Step();
    EXPECT_NE(mesh.version(), before) << move.what;
    // Compares the number of points with a fresh outline, so a rebuild from outdated walls that
    // gives a different count is caught.
    ASSERT_EQ(cone.viewPoints.size(), OutlineRayByRay(world_->physics(), cone).size()) << move.what;
    flatAndWhole(move.what);
  }
}

TEST_F(FieldOfViewTest, DirFromAngleAddsTheConesYawUnlessGlobal) {
  FieldOfView& cone = Cone({0.0f, 0.0f, 0.0f}, 90.0f);
  struct Case {
    float degrees;
    bool global;
    glm::vec3 direction;
  };
  // The cone faces yaw 90, which is +x. Local 0 is therefore +x, local -90 comes to 0 and points
  // along +z, and the global angles leave the cone's yaw out.
  const Case cases[] = {{0, false, {1, 0, 0}},
                        {0, true, {0, 0, 1}},
                        {-90, false, {0, 0, 1}},
                        {45, true, {std::sqrt(0.5f), 0, std::sqrt(0.5f)}}};
  for (const Case& c : cases) {
    const glm::vec3 direction = cone.DirFromAngle(c.degrees, c.global);
    EXPECT_NEAR(glm::distance(direction, c.direction), 0.0f, 1e-5f)
        << c.degrees << (c.global ? " global" : " local");
  }
}

}  // namespace
