// Tests for rigid bodies: velocity and gravity, constraints, walls and crowds, teleports by
// transform, kinematic switching, attachment of colliders, fixed stepping and content fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/euler.h"
#include "engine/physics/physics_scene.h"
#include "engine/scene/template.h"
#include "physics_fixture.h"

namespace engine {
namespace {

// Drives rigid bodies through complete world steps and compares the resulting positions and
// velocities with values worked out by hand. Tests build on the fixture's shared world, or on a
// new World per case where leftovers would disturb the next one. Each sets up colliders and bodies
// first, then sets velocities, steps, and reads transforms back. Fixed steps last 0.02 s, so 50 of
// them, or 60 frames of 1/60 s, make the one second that most expected numbers rest on.
class PhysicsBodies : public PhysicsTest {
 protected:
  // A crowd member: upright capsule standing on the floor, dynamic, turning only about y
  Rigidbody& Crew(const std::string& name, glm::vec3 feet) {
    // A capsule's position is its centre and its half height is 1, so feet at y = 0 put the centre
    // at y = 1, just touching the floor.
    auto& body = Body(Capsule(name, feet + glm::vec3(0.0f, 1.0f, 0.0f)), false, true);
    body.SetConstraints(RigidbodyConstraints::FreezeRotationX |
                        RigidbodyConstraints::FreezeRotationZ);
    return body;
  }
  // The centre is half the thickness below zero, so the top surface lies at y = 0.
  void Floor() { Box("floor", {0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 100.0f}); }
  // Frames of 1/60 s; the velocity is set again every frame, as joystick drags do
  void Drive(Rigidbody& body, glm::vec3 velocity, int frames) {
    // Contacts and friction change the velocity in a step, so one call before the loop would not
    // keep the body driven. A frame is shorter than a fixed step of 0.02 s, so some frames run no
    // step and the value set has to last until the next one.
    for (int i = 0; i < frames; ++i) {
      body.SetVelocity(velocity);
      Frames(1);
    }
  }
};

TEST_F(PhysicsBodies, VelocityMovesABodyAtThatSpeed) {
  struct Case {
    const char* name;
    bool onFloor;
  };
  for (const Case c : {Case{"floating without gravity", false}, Case{"on a floor", true}}) {
    SCOPED_TRACE(c.name);
    // A world per case keeps the floor of the second case away from the first, which must hold its
    // height without support.
    World fresh;
    auto& capsule = fresh.CreateGameObject("crew").AddComponent<CapsuleCollider>();
    capsule.transform().SetPosition({0.0f, 1.0f, 0.0f});
    auto& body = capsule.gameObject().AddComponent<Rigidbody>();
    body.SetUseGravity(c.onFloor);
    body.SetConstraints(RigidbodyConstraints::FreezeRotation);
    if (c.onFloor) {
      auto& floor = fresh.CreateGameObject("floor").AddComponent<BoxCollider>();
      floor.SetSize({100.0f, 1.0f, 100.0f});
      floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    }
    for (int i = 0; i < 60; ++i) {
      body.SetVelocity({10.0f, 0.0f, 0.0f});
      fresh.Step(1.0f / 60.0f);
    }
    // One second at 10 units a second ends at x = 10. The tolerance is slightly more than one
    // step's travel, 10 × 0.02 = 0.2.
    EXPECT_NEAR(capsule.transform().position().x, 10.0f, 0.25f);
    EXPECT_NEAR(capsule.transform().position().y, 1.0f, 0.02f);
  }
}

TEST_F(PhysicsBodies, GravityPullsADynamicBodyAndWritesItsTransform) {
  auto& ball = Sphere("ball", {0.0f, 10.0f, 0.0f}, 0.5f);
  auto& body = Body(ball, false, true);
  Steps(50);
  // After 50 steps, one second, the exact fall is 4.905. Summing the fall step by step differs
  // from that by 9.81 × 0.02 × 0.5, about 0.098, which is why the tolerance is 0.15.
  EXPECT_NEAR(ball.transform().position().y, 10.0f - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(body.velocity().y, -9.81f, 0.05f);
}

TEST_F(PhysicsBodies, DragSlowsABodyExponentially) {
  for (float drag : {0.0f, 1.0f, 2.0f}) {
    SCOPED_TRACE(drag);
    World fresh;
    auto& body = fresh.CreateGameObject("ball").AddComponent<Rigidbody>();
    body.gameObject().AddComponent<SphereCollider>();
    body.SetUseGravity(false);
    body.SetDrag(drag);
    body.SetVelocity({10.0f, 0.0f, 0.0f});
    for (int i = 0; i < 50; ++i) fresh.Step(fresh.time().fixedDeltaTime);
    // After one second the speeds should be 10, 3.679 and 1.353. The tolerance is tight enough to
    // tell true exponential decay from a factor of 1 - drag × 0.02 per step, which for drag 1
    // would give 3.642.
    EXPECT_NEAR(body.velocity().x, 10.0f * std::exp(-drag), 1e-3f);
  }
}

TEST_F(PhysicsBodies, AngularVelocityTurnsTheTransformUnlessFrozen) {
  struct Case {
    RigidbodyConstraints constraints;
    float expectedYaw;
  };
  for (const Case c : {Case{RigidbodyConstraints::None, 90.0f},
                       Case{RigidbodyConstraints::FreezeRotationY, 0.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.constraints));
    World fresh;
    auto& body = fresh.CreateGameObject("top").AddComponent<Rigidbody>();
    body.gameObject().AddComponent<CapsuleCollider>();
    body.SetUseGravity(false);
    // Any angular drag would slow the spin, and the yaw would fall short of the full 90 degrees
    // after one second.
    body.SetAngularDrag(0.0f);
    body.SetConstraints(c.constraints);
    // 90 degrees a second
    body.SetAngularVelocity({0.0f, 90.0f * kDegToRad, 0.0f});
    for (int i = 0; i < 50; ++i) fresh.Step(fresh.time().fixedDeltaTime);
    EXPECT_NEAR(body.transform().eulerAngles().y, c.expectedYaw, 0.1f);
  }
}

TEST_F(PhysicsBodies, FrozenRotationKeepsABodyUprightWhenItLandsOnAnEdge) {
  struct Case {
    const char* name;
    RigidbodyConstraints constraints;
    bool upright;
  };
  const Case cases[] = {
      {"free", RigidbodyConstraints::None, false},
      {"rotation x and z frozen",
       RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ, true},
  };
  // Both cases share the fixture's world, so each gets its own step 10 units further along z, out
  // of reach of the other's capsule.
  float z = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The increment happens inside this call, and the capsule below reads the new z, so the step
    // has to be made first. Its top is at y = 0 and its edge at x = 1.
    Box("step", {0.0f, -0.5f, z += 10.0f}, {2.0f, 1.0f, 2.0f});
    // Half over the step's edge, so the landing pushes it off-centre
    auto& capsule = Capsule("crew", {1.3f, 1.5f, z});
    Body(capsule, false, true).SetConstraints(c.constraints);
    Steps(100);
    // The y of the up vector is the cosine of the tilt: above 0.9999 means less than about 0.8
    // degrees, below 0.9 means more than about 25.
    const float up = capsule.transform().up().y;
    if (c.upright) {
      EXPECT_GT(up, 0.9999f);
    } else {
      EXPECT_LT(up, 0.9f);
    }
  }
}

TEST_F(PhysicsBodies, FrozenHeightHoldsAgainstGravityAndVelocity) {
  auto& ball = Sphere("ball", {0.0f, 3.0f, 0.0f}, 0.5f);
  auto& body = Body(ball, false, true);
  // The constraint has to be in place before the velocity is set, because the next check expects
  // the frozen part to be gone at once: {1, 5, 0} reads back as {1, 0, 0} before any step has run.
  body.SetConstraints(RigidbodyConstraints::FreezePositionY);
  body.SetVelocity({1.0f, 5.0f, 0.0f});
  EXPECT_EQ(body.velocity(), glm::vec3(1.0f, 0.0f, 0.0f));
  Steps(50);
  EXPECT_FLOAT_EQ(ball.transform().position().y, 3.0f);
  EXPECT_NEAR(ball.transform().position().x, 1.0f, 1e-3f);
}

TEST_F(PhysicsBodies, ACapsuleDrivenIntoAWallStopsAtIt) {
  Floor();
  Box("wall", {3.0f, 1.5f, 0.0f}, {1.0f, 3.0f, 20.0f});
  auto& crew = Crew("crew", {0.0f, 0.0f, 0.0f});
  Drive(crew, {10.0f, 0.0f, 0.0f}, 60);
  // The wall's face is at x = 2.5 and the capsule's radius 0.5
  EXPECT_NEAR(crew.transform().position().x, 2.0f, 0.05f);
  // The last call asked for 10, so a small value here shows that a step ran after it and the
  // contact took the speed away.
  EXPECT_LT(std::abs(crew.velocity().x), 1.0f);
}

TEST_F(PhysicsBodies, ACapsuleDrivenAtAWallSlidesAlongIt) {
  Floor();
  Box("wall", {3.0f, 1.5f, 0.0f}, {1.0f, 3.0f, 40.0f});
  // Starting at x = 1.5 leaves half a unit before the capsule touches the wall, so nearly the
  // whole second is spent sliding.
  auto& crew = Crew("crew", {1.5f, 0.0f, 0.0f});
  Drive(crew, {7.0f, 0.0f, 7.0f}, 60);
  const glm::vec3 at = crew.transform().position();
  // Without friction z would reach 7, so the bound of 3.5 below allows the wall to take half of
  // the travel.
  EXPECT_NEAR(at.x, 2.0f, 0.05f);
  // Friction against the wall may slow it, but it keeps going along the face
  EXPECT_GT(at.z, 3.5f);
}

TEST_F(PhysicsBodies, CrowdMembersDrivenTogetherPushEachOtherApart) {
  Floor();
  auto& left = Crew("left", {-2.0f, 0.0f, 0.0f});
  // The offset of 0.05 in z keeps the meeting from being exactly head-on. With 3 units between
  // their surfaces and a closing speed of 10, they touch after about 0.3 s of the 2 s.
  auto& right = Crew("right", {2.0f, 0.0f, 0.05f});
  for (int i = 0; i < 120; ++i) {
    left.SetVelocity({5.0f, 0.0f, 0.0f});
    right.SetVelocity({-5.0f, 0.0f, 0.0f});
    Frames(1);
  }
  const glm::vec3 a = left.transform().position();
  const glm::vec3 b = right.transform().position();
  // Two radii of 0.5 keep the centres 1 apart, and 0.05 of overlap is allowed. The height checks
  // that follow make sure the push neither lifts a capsule nor presses it into the floor.
  EXPECT_GT(glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)), 0.95f);
  EXPECT_NEAR(a.y, 1.0f, 0.05f);
  EXPECT_NEAR(b.y, 1.0f, 0.05f);
}

// Every pair of a pile on one spot touches; past the bound new solid pairs are not added, so
// the contact memory stops growing, while a trigger still meets the whole pile
TEST_F(PhysicsBodies, APileOnOneSpotKeepsABoundedNumberOfSolidPairs) {
  constexpr int kPile = 220;  // 24,090 pairs if every one were kept
  for (int i = 0; i < kPile; ++i) Crew("crew" + std::to_string(i), {0.0f, 0.0f, 0.0f});
  // Pairs form as a step starts
  Steps(1);
  EXPECT_EQ(physics().overlappingPairs(), PhysicsScene::kMaxSolidPairs);
  // The gate is far larger than the pile, so members that the first step pushed apart are still
  // inside it.
  TriggerLog& log = Record(Box("gate", {0.0f, 1.0f, 0.0f}, {40.0f, 4.0f, 40.0f}, true));
  Steps(1);
  // The gate may add one pair per member on top of the solid bound, which is why the limit grows
  // by kPile.
  EXPECT_LE(physics().overlappingPairs(), PhysicsScene::kMaxSolidPairs + kPile);
  const auto entered =
      std::count_if(log.events.begin(), log.events.end(),
                    [](const std::string& event) { return event.starts_with("enter"); });
  EXPECT_EQ(entered, kPile);
}

TEST_F(PhysicsBodies, IgnoredLayersPassThroughEachOther) {
  Floor();
  // The same wall and drive as in ACapsuleDrivenIntoAWallStopsAtIt, where the capsule stops at x =
  // 2. Here it has to come out beyond the far face at x = 3.5.
  Box("wall", {3.0f, 1.5f, 0.0f}, {1.0f, 3.0f, 20.0f}).gameObject().SetLayer(8);
  auto& crew = Crew("crew", {0.0f, 0.0f, 0.0f});
  crew.gameObject().SetLayer(9);
  physics().IgnoreLayerCollision(8, 9);
  Drive(crew, {10.0f, 0.0f, 0.0f}, 60);
  EXPECT_GT(crew.transform().position().x, 9.0f);
}

TEST_F(PhysicsBodies, SettingTheTransformTeleportsADynamicBody) {
  auto& ball = Sphere("ball", {0.0f, 0.0f, 0.0f}, 0.5f);
  auto& body = Body(ball);
  body.SetVelocity({1.0f, 0.0f, 0.0f});
  Steps(10);
  // By now the ball has moved to x = 0.2. The next step has to start from the new place, giving 0
  // + 1 × 0.02 = 0.02 and not 0.22.
  ball.transform().SetPosition({0.0f, 10.0f, 0.0f});
  Steps(1);
  EXPECT_NEAR(ball.transform().position().x, 0.02f, 1e-4f);
  EXPECT_NEAR(ball.transform().position().y, 10.0f, 1e-4f);
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f) << "the velocity survives the teleport";
}

TEST_F(PhysicsBodies, AKinematicBodyStandsStillAndStartsAtRestWhenDynamicAgain) {
  auto& ball = Sphere("ball", {0.0f, 10.0f, 0.0f}, 0.5f);
  auto& body = Body(ball, false, true);
  Steps(10);
  body.SetIsKinematic(true);
  EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
  const glm::vec3 held = ball.transform().position();
  // Twenty steps at this speed would carry a dynamic body 1.2 units, while the kinematic one has
  // to stay exactly where it was held.
  body.SetVelocity({3.0f, 0.0f, 0.0f});
  Steps(20);
  EXPECT_EQ(ball.transform().position(), held);

  ball.transform().SetPosition({5.0f, 10.0f, 0.0f});
  Steps(1);
  EXPECT_EQ(ball.transform().position(), glm::vec3(5.0f, 10.0f, 0.0f))
      << "kinematic bodies follow their transform";

  body.SetIsKinematic(false);
  Steps(1);
  // This is a single step of gravity, about -0.196. Had the ten steps of falling before the switch
  // been remembered, roughly -1.96 would be added.
  EXPECT_NEAR(body.velocity().y, -9.81f * 0.02f, 1e-3f);
  EXPECT_LT(ball.transform().position().y, 10.0f);
}

TEST_F(PhysicsBodies, CollidersMoveWithTheNearestBodyAndBecomeStaticWithoutOne) {
  GameObject& crew = Place("crew", {0.0f, 0.0f, 0.0f});
  auto& hitBox = crew.AddComponent<BoxCollider>();
  Steps(1);
  EXPECT_EQ(hitBox.attachedRigidbody(), nullptr);

  // A body added after its collider takes it over
  auto& body = crew.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  // No step runs between adding the body and this check, so the takeover has to happen at once.
  EXPECT_EQ(hitBox.attachedRigidbody(), &body);
  body.SetVelocity({0.0f, 0.0f, 1.0f});
  Steps(50);
  // After one second the box is centred at z = 1 with its front face at 1.5, so a ray from z = 5
  // travels 3.5.
  EXPECT_NEAR(physics().Raycast({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, -1.0f})->distance, 3.5f, 1e-3f);

  // The body is gone after this call, so the reference must not be used again. The collider has to
  // let go of it without waiting for a step.
  world.DestroyImmediate(&body);
  EXPECT_EQ(hitBox.attachedRigidbody(), nullptr);
  Steps(10);
  EXPECT_NEAR(crew.transform().position().z, 1.0f, 1e-3f) << "static now";
  // The same distance as before shows that the collider is still in the physics world, at the
  // place the body carried it to.
  EXPECT_NEAR(physics().Raycast({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, -1.0f})->distance, 3.5f, 1e-3f);
}

TEST_F(PhysicsBodies, AColliderReparentedUnderABodyMovesWithIt) {
  GameObject& crew = Place("crew", {0.0f, 0.0f, 0.0f});
  auto& body = crew.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  auto& weapon = Box("weapon", {5.0f, 0.0f, 0.0f}, glm::vec3(1.0f), true);
  Steps(1);
  EXPECT_EQ(weapon.attachedRigidbody(), nullptr);
  weapon.transform().SetParent(&crew.transform());
  // The attachment is read after a step here, both when the parent is set and when it is cleared.
  Steps(1);
  EXPECT_EQ(weapon.attachedRigidbody(), &body);
  weapon.transform().SetParent(nullptr);
  Steps(1);
  EXPECT_EQ(weapon.attachedRigidbody(), nullptr);
}

TEST_F(PhysicsBodies, FixedStepsFollowScaledTime) {
  struct Case {
    const char* name;
    float timeScale;
    float frame;
    int frames;
    float expectedX;
  };
  const Case cases[] = {
      {"real time", 1.0f, 1.0f / 60.0f, 60, 10.0f},
      {"half speed", 0.5f, 1.0f / 60.0f, 60, 5.0f},
      {"paused", 0.0f, 1.0f / 60.0f, 60, 0.0f},
      // A long frame catches up at most 8 steps of 0.02 s
      {"one long frame", 1.0f, 0.3f, 1, 1.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World fresh;
    fresh.time().timeScale = c.timeScale;
    auto& ball = fresh.CreateGameObject("ball").AddComponent<SphereCollider>();
    auto& body = ball.gameObject().AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({10.0f, 0.0f, 0.0f});
    for (int i = 0; i < c.frames; ++i) fresh.Step(c.frame);
    // The tolerance is far below one step's travel of 0.2, so the step count must be exact: 50,
    // 25, none and 8. Rounding while frames add up must not lose the last step. Without the cap,
    // the long frame would run 15 steps and reach 3.
    EXPECT_NEAR(ball.transform().position().x, c.expectedX, 1e-3f);
  }
}

TEST_F(PhysicsBodies, ContentSetsBodiesAndColliders) {
  const auto roots = nlohmann::json::parse(R"([{
    "name": "crew", "position": [0, 0, 0],
    "components": [
      {"type": "Rigidbody", "mass": 2, "drag": 0.5, "useGravity": false, "isKinematic": true,
       "constraints": 116},
      {"type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "direction": 2,
       "center": [0, 0.75, 0], "isTrigger": true}],
    "children": [{"name": "shield", "position": [0, 0, 2],
      "components": [{"type": "BoxCollider", "size": [2, 1, 1]},
                     {"type": "SphereCollider", "radius": 1.5, "enabled": false}]}]
  }])");
  const Template source("crew.json", roots, false);
  GameObject* crew = world.Instantiate(source);
  ASSERT_NE(crew, nullptr);
  // The second object is made from the live first one and not from the template, so the loop
  // checks that cloning carries the same fields over.
  GameObject* copy = world.Instantiate(*crew);
  // Moves the copy away so that the ray cast at one object cannot hit the other.
  copy->transform().SetPosition({0.0f, 0.0f, 50.0f});

  for (GameObject* object : {crew, copy}) {
    SCOPED_TRACE(object->name());
    const auto* body = object->GetComponent<Rigidbody>();
    EXPECT_EQ(body->mass(), 2.0f);
    EXPECT_EQ(body->drag(), 0.5f);
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(body->isKinematic());
    // The content gives the constraints as one number, 116, which has to equal these flags
    // combined.
    EXPECT_EQ(body->constraints(),
              RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    const auto* capsule = object->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->radius(), 0.3f);
    EXPECT_EQ(capsule->height(), 1.5f);
    EXPECT_EQ(capsule->direction(), 2);
    EXPECT_EQ(capsule->center(), glm::vec3(0.0f, 0.75f, 0.0f));
    EXPECT_TRUE(capsule->isTrigger());
    const auto* shield = object->GetComponentInChildren<BoxCollider>();
    EXPECT_EQ(shield->size(), glm::vec3(2.0f, 1.0f, 1.0f));
    EXPECT_EQ(shield->attachedRigidbody(), body);

    // The shield's box reaches x = ±1; its disabled sphere is not in the world
    const glm::vec3 at = object->transform().position() + glm::vec3(0.0f, 0.0f, 2.0f);
    // No step runs in this test, so the query has to see the new colliders and the moved copy by
    // itself. The ray starts 5 to the left and meets the box after 4; the sphere of radius 1.5, if
    // it counted, would be hit after 3.5.
    const auto hit = physics().Raycast(at + glm::vec3(-5.0f, 0.0f, 0.0f), {1.0f, 0.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, shield);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
  }
}

}  // namespace
}  // namespace engine
