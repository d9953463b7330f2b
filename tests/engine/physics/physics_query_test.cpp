// Tests for ray and sphere queries: exact distances against authored shapes (no collision
// margin), layer masks, triggers, rays starting inside, and the transform synchronisation switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace engine {
namespace {

// Places shapes at known spots, sends rays and sphere overlaps at them and compares distances,
// normals and names with values worked out by hand. Shapes that share a world stand in separate
// lanes along z or in a row along x, so the expected hit follows from the layout alone. Most tests
// run no step and rely on queries picking up new transforms by themselves; the later ones switch
// that off or let bodies carry the colliders. The tolerance is a hundredth of the 0.01 by which
// the near misses pass a shape, so a collision margin would show.
constexpr float kExact = 1e-4f;

// Keeps the order in which the query returned the colliders, so comparing the names also checks
// that order; the tests here expect the order of placement.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> names;
  for (const Collider* collider : colliders) names.push_back(collider->name());
  return names;
}

// Compares axis by axis, so a failure tells which one is off. It reports a line in this helper,
// and the SCOPED_TRACE of the caller tells which case it was.
void ExpectVecNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Adds nothing to the fixture but gives these tests a suite name of their own.
class PhysicsQueries : public PhysicsTest {};

TEST_F(PhysicsQueries, RaysMeetABoxWhereItWasAuthored) {
  // The four boxes stand 20 apart along z, so a ray aimed at one can't meet its neighbours.
  auto& plain = Box("plain", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  auto& turned = Box("turned", {0.0f, 0.0f, 20.0f}, glm::vec3(1.0f));
  turned.transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
  auto& scaled = Box("scaled", {0.0f, 0.0f, 40.0f}, glm::vec3(1.0f));
  scaled.transform().SetLocalScale({2.0f, 1.0f, 1.0f});
  auto& offset = Box("offset", {0.0f, 0.0f, 60.0f}, glm::vec3(1.0f));
  // The centre moves the shape and not the object: the near face goes from x = -0.5 to 0.5, and a
  // ray from -5 travels 5.5.
  offset.SetCenter({1.0f, 0.0f, 0.0f});

  const float root2 = std::sqrt(2.0f);
  struct Case {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    // Empty means that the ray must miss; the normal is then not looked at.
    std::optional<float> distance;
    glm::vec3 normal;
  };
  // The diagonal rays run beside the edge at x = z = -0.5. Starting at z = 4 - 0.0141, a ray
  // reaches x = -0.5 at z = -0.5141 and misses by 0.01 measured square to it; with the sign turned
  // it enters the face after 4.5 * 1.414 units. The turned box has its corner 0.7071 from the
  // centre; 0.1 beside it the face is at x = -0.6071, which gives 4.3929 and avoids the corner
  // itself, where the normal would be unclear.
  const Case cases[] = {
      {"head-on", {-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 4.5f, {-1.0f, 0.0f, 0.0f}},
      {"from above", {0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 4.5f, {0.0f, 1.0f, 0.0f}},
      {"0.01 above the top face", {-5.0f, 0.51f, 0.0f}, {1.0f, 0.0f, 0.0f}, std::nullopt, {}},
      {"0.01 beside the side face", {-5.0f, 0.0f, 0.51f}, {1.0f, 0.0f, 0.0f}, std::nullopt, {}},
      {"0.01 inside the top face",
       {-5.0f, 0.49f, 0.0f},
       {1.0f, 0.0f, 0.0f},
       4.5f,
       {-1.0f, 0.0f, 0.0f}},
      {"0.01 past a vertical edge",
       {-5.0f, 0.0f, 4.0f - 0.01f * root2},
       {1.0f, 0.0f, -1.0f},
       std::nullopt,
       {}},
      {"clipping a vertical edge",
       {-5.0f, 0.0f, 4.0f + 0.01f * root2},
       {1.0f, 0.0f, -1.0f},
       4.5f * root2,
       {-1.0f, 0.0f, 0.0f}},
      {"too short", {-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, std::nullopt, {}},
      {"turned 45 degrees",
       {-5.0f, 0.0f, 20.1f},
       {1.0f, 0.0f, 0.0f},
       5.1f - root2 / 2,
       glm::normalize(glm::vec3(-1.0f, 0.0f, 1.0f))},
      {"scaled twice as wide", {-5.0f, 0.0f, 40.0f}, {1.0f, 0.0f, 0.0f}, 4.0f, {-1.0f, 0.0f, 0.0f}},
      {"centre offset", {-5.0f, 0.0f, 60.0f}, {1.0f, 0.0f, 0.0f}, 5.5f, {-1.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case is picked by its name, so renaming it would give it the long reach and make it
    // fail. The face is 4.5 away, and 4.49 ends just in front of it.
    const float reach = std::string(c.name) == "too short" ? 4.49f : 100.0f;
    const auto hit = physics().Raycast(c.origin, c.direction, reach);
    // An ASSERT, as the lines below read both optionals and need them to agree.
    ASSERT_EQ(hit.has_value(), c.distance.has_value());
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, *c.distance, kExact);
    // Distances are in world units whatever the length of the direction, so the direction is
    // normalised before it is scaled; the diagonal one has length 1.414.
    ExpectVecNear(hit->point, c.origin + glm::normalize(c.direction) * *c.distance, kExact);
    ExpectVecNear(hit->normal, c.normal, kExact);
  }
  EXPECT_EQ(physics().Raycast({-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f})->collider, &plain);
}

TEST_F(PhysicsQueries, RaysMeetSpheresAndCapsulesWhereTheyWereAuthored) {
  Sphere("ball", {0.0f, 0.0f, 0.0f}, 1.0f);
  Capsule("pill", {0.0f, 0.0f, 20.0f});
  auto& lying = Capsule("lying", {0.0f, 0.0f, 40.0f});
  // Direction 0 lays the capsule along x, so it reaches 1 unit that way and 0.5 upwards, the
  // reverse of the upright one.
  lying.SetDirection(0);
  struct Case {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    std::optional<float> distance;
    glm::vec3 normal;
  };
  // For the upper cap, the ray at y = 0.8 passes 0.3 above the cap's centre at y = 0.5. With
  // radius 0.5 it meets the surface 0.4 in front of the axis, so the distance is 5 - 0.4 = 4.6 and
  // the normal (-0.4, 0.3) / 0.5 = (-0.8, 0.6).
  const Case cases[] = {
      {"sphere head-on", {-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 4.0f, {-1.0f, 0.0f, 0.0f}},
      {"sphere grazed 0.01 above", {-5.0f, 1.01f, 0.0f}, {1.0f, 0.0f, 0.0f}, std::nullopt, {}},
      {"capsule side", {-5.0f, 0.0f, 20.0f}, {1.0f, 0.0f, 0.0f}, 4.5f, {-1.0f, 0.0f, 0.0f}},
      {"capsule top", {0.0f, 5.0f, 20.0f}, {0.0f, -1.0f, 0.0f}, 4.0f, {0.0f, 1.0f, 0.0f}},
      {"capsule upper cap", {-5.0f, 0.8f, 20.0f}, {1.0f, 0.0f, 0.0f}, 4.6f, {-0.8f, 0.6f, 0.0f}},
      {"capsule grazed 0.01 above", {-5.0f, 1.01f, 20.0f}, {1.0f, 0.0f, 0.0f}, std::nullopt, {}},
      {"lying capsule end", {-5.0f, 0.0f, 40.0f}, {1.0f, 0.0f, 0.0f}, 4.0f, {-1.0f, 0.0f, 0.0f}},
      {"lying capsule side", {0.0f, 5.0f, 40.0f}, {0.0f, -1.0f, 0.0f}, 4.5f, {0.0f, 1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = physics().Raycast(c.origin, c.direction, 100.0f);
    ASSERT_EQ(hit.has_value(), c.distance.has_value());
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, *c.distance, kExact);
    ExpectVecNear(hit->normal, c.normal, kExact);
  }
}

TEST_F(PhysicsQueries, ARayStartingInsideAColliderPassesThroughIt) {
  auto& wall = Box("wall", {5.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  Box("box", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  Sphere("ball", {0.0f, 0.0f, 10.0f}, 1.0f);
  Capsule("pill", {0.0f, 0.0f, 20.0f});
  Box("wall 2", {5.0f, 0.0f, 10.0f}, glm::vec3(1.0f));
  Box("wall 3", {5.0f, 0.0f, 20.0f}, glm::vec3(1.0f));
  // Each lane has a shape around the ray's start and a wall whose face is at x = 4.5. The start at
  // y = 0.3 lies inside the box, the sphere and the capsule alike, and a hit on one of them would
  // show a name without "wall".
  for (float z : {0.0f, 10.0f, 20.0f}) {
    SCOPED_TRACE(z);
    const auto hit = physics().Raycast({0.0f, 0.3f, z}, {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_NE(hit->collider->name().find("wall"), std::string::npos);
    EXPECT_NEAR(hit->distance, 4.5f, kExact);
  }
  EXPECT_EQ(physics().Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f})->collider, &wall);
}

TEST_F(PhysicsQueries, LayerMasksChooseWhatQueriesFind) {
  const std::pair<const char*, int> boxes[] = {{"ignore raycast", 2}, {"wall", 8}, {"default", 0}};
  float x = 0.0f;
  for (const auto& [name, layer] : boxes) {
    // The boxes end up at x = 3, 6 and 9, so the one on layer 2 stands in front and hides the
    // others unless the mask leaves it out.
    Box(name, {x += 3.0f, 0.0f, 0.0f}, glm::vec3(1.0f)).gameObject().SetLayer(layer);
  }
  struct Case {
    const char* name;
    uint32_t mask;
    const char* firstHit;
    std::vector<std::string> overlapping;
  };
  // Bit n of a mask stands for layer n, so (1 << 8) | 1 takes in layers 8 and 0. The default ray
  // layers leave out layer 2, so the ray goes through the first box and meets the wall.
  const Case cases[] = {
      {"default ray layers", kDefaultRaycastLayers, "wall", {"wall", "default"}},
      {"all layers", kAllLayers, "ignore raycast", {"ignore raycast", "wall", "default"}},
      {"layer 2 only", 1u << 2, "ignore raycast", {"ignore raycast"}},
      {"default layer only", 1u << 0, "default", {"default"}},
      {"wall and default", (1u << 8) | 1u, "wall", {"wall", "default"}},
      {"nothing", 0u, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = physics().Raycast({-5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, c.mask);
    ASSERT_EQ(hit.has_value(), c.firstHit != nullptr);
    if (hit) {
      EXPECT_EQ(hit->collider->name(), c.firstHit);
    }
    // The sphere spans x = 1 to 11 and takes in all three boxes, so the mask alone decides which
    // names come back.
    EXPECT_EQ(Names(physics().OverlapSphere({6.0f, 0.0f, 0.0f}, 5.0f, c.mask)), c.overlapping);
  }
}

TEST_F(PhysicsQueries, TriggersAreFoundUnlessTheQuerySaysOtherwise) {
  Box("zone", {2.0f, 0.0f, 0.0f}, glm::vec3(1.0f), true);
  Box("wall", {4.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  EXPECT_EQ(physics().Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f})->collider->name(), "zone");
  // The last argument turns triggers off, and the ray goes through the zone to the wall behind it.
  EXPECT_EQ(physics()
                .Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, kAllLayers, false)
                ->collider->name(),
            "wall");
  // The sphere spans x = 2 to 4, reaching into the zone, which ends at 2.5, and the wall, which
  // begins at 3.5.
  EXPECT_EQ(Names(physics().OverlapSphere({3.0f, 0.0f, 0.0f}, 1.0f)),
            (std::vector<std::string>{"zone", "wall"}));
  EXPECT_EQ(Names(physics().OverlapSphere({3.0f, 0.0f, 0.0f}, 1.0f, kAllLayers, false)),
            std::vector<std::string>{"wall"});
}

TEST_F(PhysicsQueries, RaycastAllListsEveryHitNearestFirst) {
  // Placed out of order, so that a list in order of placement would not pass as nearest first.
  for (float x : {9.0f, 3.0f, 6.0f})
    Box(std::to_string(static_cast<int>(x)), {x, 0.0f, 0.0f}, glm::vec3(1.0f));
  // The direction has length 2, yet the reach of 8 counts in world units. The near faces are at
  // 2.5, 5.5 and 8.5, so the third box is out of reach; a reach scaled by the direction would be
  // 16 and find it.
  const auto hits = physics().RaycastAll({0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, 8.0f);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->name(), "3");
  EXPECT_NEAR(hits[0].distance, 2.5f, kExact);
  EXPECT_EQ(hits[1].collider->name(), "6");
  EXPECT_NEAR(hits[1].distance, 5.5f, kExact);
  EXPECT_TRUE(physics().RaycastAll({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}).empty())
      << "a ray without a direction finds nothing";
}

TEST_F(PhysicsQueries, OverlapSphereTestsShapesNotTheirBounds) {
  // Query: radius 1 around the origin; every candidate's bounds reach into the query's bounds
  Box("box corner outside", {1.3f, 1.3f, 0.0f}, glm::vec3(1.0f));
  // The face is at x = 0.99, just within the radius. The box before it has its nearest edge at
  // (0.8, 0.8), 1.131 away, although its bounds overlap those of the query.
  Box("box face inside", {1.49f, 0.0f, 0.0f}, glm::vec3(1.0f));
  Sphere("ball apart", {1.3f, 1.3f, 0.0f}, 0.8f);
  // The centres are 1.697 apart, less than the radii's sum of 1.8; for the ball at 1.3 they are
  // 1.838 apart, which leaves a gap.
  Sphere("ball touching", {1.2f, 1.2f, 0.0f}, 0.8f);
  // The upright capsule's axis passes 1.697 from the origin, more than 1 + 0.5, so it stays out.
  Capsule("pill beside", {1.2f, 0.0f, 1.2f});
  auto& lying = Capsule("lying pill overlapping", {1.2f, 0.0f, 0.0f});
  lying.SetDirection(0);
  EXPECT_EQ(
      Names(physics().OverlapSphere({0.0f, 0.0f, 0.0f}, 1.0f)),
      (std::vector<std::string>{"box face inside", "ball touching", "lying pill overlapping"}));
}

TEST_F(PhysicsQueries, AutomaticSynchronisationDecidesWhetherQueriesSeeMovedTransforms) {
  auto& wall = Box("wall", {5.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  auto distance = [this] {
    return physics().Raycast({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f})->distance;
  };
  EXPECT_NEAR(distance(), 4.5f, kExact);
  wall.transform().SetPosition({10.0f, 0.0f, 0.0f});
  EXPECT_NEAR(distance(), 9.5f, kExact) << "on by default";

  // From here on a moved transform reaches the queries only through SyncTransforms or a step, so
  // the ray still finds the wall at x = 10.
  physics().settings().autoSyncTransforms = false;
  wall.transform().SetPosition({5.0f, 0.0f, 0.0f});
  EXPECT_NEAR(distance(), 9.5f, kExact) << "off: the last synchronisation holds";
  physics().SyncTransforms();
  EXPECT_NEAR(distance(), 4.5f, kExact);
  wall.transform().SetPosition({7.0f, 0.0f, 0.0f});
  // The setting is still off, so the new distance can only come from the step.
  Steps(1);
  EXPECT_NEAR(distance(), 6.5f, kExact) << "every fixed step synchronises";
}

TEST_F(PhysicsQueries, QueriesFollowMovingBodiesAndTheirChildColliders) {
  GameObject& crew = Place("crew", {0.0f, 0.0f, 0.0f});
  auto& body = crew.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  // The object with the body has no collider; its child, 1 unit ahead, carries the only shape.
  GameObject& arm = world.CreateGameObject("arm", &crew.transform());
  arm.transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
  auto& armBox = arm.AddComponent<BoxCollider>();
  body.SetVelocity({0.0f, 0.0f, 2.0f});
  Steps(50);
  EXPECT_NEAR(crew.transform().position().z, 2.0f, 1e-3f);
  // After one second at speed 2 the body is at z = 2 and the arm at 3, with its far face at 3.5.
  // From z = 10 the ray travels 6.5.
  const auto hit = physics().Raycast({0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, -1.0f});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &armBox);
  EXPECT_EQ(hit->collider->attachedRigidbody(), &body);
  EXPECT_NEAR(hit->distance, 10.0f - 3.5f, 1e-3f);
  EXPECT_EQ(physics().OverlapSphere({0.0f, 0.0f, 3.0f}, 0.1f), std::vector<Collider*>{&armBox});
}

TEST_F(PhysicsQueries, CollidersRidingABodyFollowItWhereverItIsMoved) {
  // The solid capsule is the body's only shape, centred above the object's origin
  GameObject& crew = Place("crew", {0.0f, 0.0f, 0.0f});
  crew.AddComponent<CapsuleCollider>().SetCenter({0.0f, 1.0f, 0.0f});
  auto& body = crew.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  GameObject& reach = world.CreateGameObject("reach", &crew.transform());
  reach.transform().SetLocalPosition({0.0f, 0.0f, 3.0f});
  auto& zone = reach.AddComponent<SphereCollider>();
  zone.SetIsTrigger(true);
  // Looks straight down from 5 above a point and lists the height of each surface entered. One
  // entry means that exactly one collider is there, and an empty list that it was left behind
  // elsewhere.
  auto heights = [this](glm::vec3 at) {
    std::vector<float> found;
    for (const auto& hit :
         physics().RaycastAll(at + glm::vec3(0.0f, 5.0f, 0.0f), {0.0f, -1.0f, 0.0f})) {
      found.push_back(hit.point.y);
    }
    return found;
  };
  // The shapes settle in the world at their first place, so the move that follows has to carry
  // them along rather than create them in the new one.
  Steps(1);
  crew.transform().SetPosition({10.0f, 0.0f, 0.0f});
  // No step runs between the move and the query. The zone, 3 ahead of the body, has its top at y =
  // 0.5; the capsule, centred at y = 1, has its top at 2.
  EXPECT_EQ(heights({10.0f, 0.0f, 3.0f}), std::vector<float>{0.5f}) << "moved by code";
  EXPECT_EQ(heights({10.0f, 0.0f, 0.0f}), std::vector<float>{2.0f});
  body.SetVelocity({0.0f, 0.0f, 1.0f});
  // One second at speed 1 brings the body to z = 1, so the zone is looked for at z = 4 and the
  // capsule at z = 1.
  Steps(50);
  body.SetVelocity({0.0f, 0.0f, 0.0f});
  const auto riding = heights({10.0f, 0.0f, 4.0f});
  // Checked before the first entry is read, as an empty list has none.
  ASSERT_EQ(riding.size(), 1u) << "moved by the physics";
  EXPECT_NEAR(riding[0], 0.5f, 1e-4f);
  const auto capsule = heights({10.0f, 0.0f, 1.0f});
  ASSERT_EQ(capsule.size(), 1u);
  EXPECT_NEAR(capsule[0], 2.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
