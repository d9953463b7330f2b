// Tests for trigger callbacks: enter and exit per collider pair from the shapes' real overlap,
// a packed crowd meeting exactly its neighbours, no flicker at rest, removal without an exit,
// and which components receive the callbacks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/geometric.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "physics_fixture.h"

namespace engine {
namespace {

using Events = std::vector<std::string>;

// Places trigger and solid colliders, steps the world, and compares the exact list of callbacks
// each TriggerLog has gathered. Because the whole list is compared, a repeated enter or an
// unexpected exit fails a test just as a missing one does. Logs are attached before the step that
// should report, since they hold only what arrives afterwards. The tests use the fixture's world,
// with cases set apart along x, or build their own where a case needs other settings or removes
// objects.
class PhysicsTriggers : public PhysicsTest {};

TEST_F(PhysicsTriggers, EnterOnlyWhenTheShapesOverlapNotWhenTheirBoundsDo) {
  struct Case {
    const char* name;
    std::function<Collider&(glm::vec3)> make;
    glm::vec3 offset;
    bool kinematic;
    bool enters;
  };
  // Against a zone of radius 1, a sphere touches at a centre distance of 2, a capsule at 1.5, and
  // a box when its nearest corner is 1 away. So 1.6 × √2 = 2.26 is apart and 1.2 × √2 = 1.70
  // overlaps, while the box at 1.5 has its corner at 0.5 × √2 = 0.71, inside. The close cases end
  // 0.01 beyond touching, for example 1.42128 × √2 = 2.01.
  auto sphere = [this](glm::vec3 at) -> Collider& { return Sphere("mover", at, 1.0f); };
  auto box = [this](glm::vec3 at) -> Collider& { return Box("mover", at, glm::vec3(2.0f)); };
  auto capsule = [this](glm::vec3 at) -> Collider& { return Capsule("mover", at); };
  // The zone is a sphere of radius 1; every mover's bounds overlap the zone's bounds
  const Case cases[] = {
      {"spheres apart on the diagonal", sphere, {1.6f, 1.6f, 0.0f}, true, false},
      {"spheres overlapping", sphere, {1.2f, 1.2f, 0.0f}, true, true},
      {"spheres 0.01 apart", sphere, {1.42128f, 1.42128f, 0.0f}, true, false},
      {"box corner outside", box, {1.8f, 1.8f, 0.0f}, true, false},
      {"box corner inside", box, {1.5f, 1.5f, 0.0f}, true, true},
      {"box edge 0.01 away", box, {1.71418f, 1.71418f, 0.0f}, true, false},
      {"capsule beside", capsule, {1.3f, 0.0f, 1.3f}, true, false},
      {"capsule overlapping", capsule, {0.9f, 0.0f, 0.9f}, true, true},
      {"capsule 0.01 away", capsule, {1.06773f, 0.0f, 1.06773f}, true, false},
      {"dynamic sphere apart", sphere, {1.6f, 1.6f, 0.0f}, false, false},
      {"dynamic sphere overlapping", sphere, {1.2f, 1.2f, 0.0f}, false, true},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one world and the same names, so each moves 100 units on and its zone can
    // only meet its own mover.
    const glm::vec3 base(x += 100.0f, 0.0f, 0.0f);
    auto& zone = Sphere("zone", base, 1.0f, true);
    auto& zoneLog = Record(zone);
    Collider& mover = c.make(base + c.offset);
    Body(mover, c.kinematic);
    // The first step should report the overlap; the other two would reveal a repeated enter or a
    // false exit.
    Steps(3);
    EXPECT_EQ(zoneLog.events, c.enters ? Events{"enter mover"} : Events{});
  }
}

// Spheres riding bodies and standing still, some triggers, some on layers that ignore each other,
// packed together, on cell borders and far out; then all moved at once
TEST_F(PhysicsTriggers, ACrowdOfSpheresMeetsTheNeighboursADistanceCheckFinds) {
  struct Ball {
    SphereCollider* collider;
    TriggerLog* log;
    bool trigger;
    bool body;
    int layer;
  };
  // The fixed seed repeats the same crowd in each run. Any draw added, removed or reordered
  // changes the radii and positions that follow, and with them whether the checks on unclear pairs
  // and on the number of meetings still hold.
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  physics().IgnoreLayerCollision(8, 9);
  std::vector<Ball> balls;
  for (int i = 0; i < 160; ++i) {
    // All spheres start at the origin. That is harmless because place() spreads them before the
    // first step, and it marks those that have not been placed yet.
    auto& sphere =
        Sphere("b" + std::to_string(i), {0.0f, 0.0f, 0.0f}, 0.2f + 0.4f * unit(random), i % 3 != 0);
    const bool body = i % 7 != 0;
    if (body) Body(sphere, true);
    // A ball whose index divides by both 11 and 13, such as 143, goes to layer 8.
    const int layer = i % 11 == 0 ? 8 : (i % 13 == 0 ? 9 : 0);
    sphere.gameObject().SetLayer(layer);
    balls.push_back({&sphere, &Record(sphere), sphere.isTrigger(), body, layer});
  }
  auto place = [&] {
    for (size_t i = 0; i < balls.size(); ++i) {
      // The three numbers are drawn for each ball, even for one that then stays where it is, so
      // the sequence does not depend on who moves. The low height keeps the crowd in a flat layer.
      glm::vec3 at{6.0f * unit(random), 0.5f * unit(random), 6.0f * unit(random)};
      // On whole and half units, where the grid's cells meet
      if (i % 5 == 0) at = glm::round(at * 2.0f) * 0.5f;
      if (i % 40 == 1) at.x += 1e4f;
      // This far out neighbouring floats are 0.25 apart, so the z positions fall on quarter units.
      // The expected meetings are computed from the stored positions and include that rounding.
      if (i % 40 == 2) at.z -= 3e6f;
      // Those without a body stand where they were first put
      if (balls[i].body || balls[i].collider->transform().position() == glm::vec3(0.0f)) {
        balls[i].collider->transform().SetPosition(at);
      }
    }
  };
  using Meetings = std::vector<std::vector<std::string>>;
  // Who meets whom by the distance of the centres, and how many pairs lie too near the border
  // to tell
  auto meetings = [&](int& unclear) {
    Meetings met(balls.size());
    unclear = 0;
    for (size_t i = 0; i < balls.size(); ++i) {
      for (size_t j = i + 1; j < balls.size(); ++j) {
        const Ball &a = balls[i], &b = balls[j];
        // A pair reports only if at least one side is a trigger and at least one has a body.
        if (!(a.trigger || b.trigger) || !(a.body || b.body)) continue;
        if ((a.layer == 8 && b.layer == 9) || (a.layer == 9 && b.layer == 8)) continue;
        const float gap =
            glm::distance(a.collider->transform().position(), b.collider->transform().position()) -
            a.collider->radius() - b.collider->radius();
        // Counted before the overlap is decided, since rounding could tip a gap this small either
        // way and the physics could rightly disagree.
        if (std::abs(gap) < 1e-4f) ++unclear;
        if (gap > 0) continue;
        // Both sides are noted because each ball's own log should name the other.
        met[i].push_back(b.collider->name());
        met[j].push_back(a.collider->name());
      }
    }
    return met;
  };
  // What each ball's log gained since `from`, as "enter x" / "exit x" sorted
  auto gained = [&](const std::vector<size_t>& from) {
    Meetings events(balls.size());
    for (size_t i = 0; i < balls.size(); ++i) {
      const auto& log = balls[i].log->events;
      // Logs only grow, so everything from the remembered size onwards belongs to the latest step.
      events[i].assign(log.begin() + static_cast<std::ptrdiff_t>(from[i]), log.end());
      // The order of callbacks within one step is not under test, so both sides of the comparison
      // are sorted.
      std::sort(events[i].begin(), events[i].end());
    }
    return events;
  };
  auto sizes = [&] {
    std::vector<size_t> counts;
    for (const Ball& ball : balls) counts.push_back(ball.log->events.size());
    return counts;
  };
  // Turns two sets of meetings into the events between them. If a ball met b1 and b2 before and b2
  // and b3 now, it should hear "enter b3" and "exit b1", and nothing about b2.
  auto changes = [](const Meetings& before, const Meetings& after) {
    Meetings expected(after.size());
    for (size_t i = 0; i < after.size(); ++i) {
      for (const auto& name : after[i]) {
        if (std::find(before[i].begin(), before[i].end(), name) == before[i].end())
          expected[i].push_back("enter " + name);
      }
      for (const auto& name : before[i]) {
        if (std::find(after[i].begin(), after[i].end(), name) == after[i].end())
          expected[i].push_back("exit " + name);
      }
      std::sort(expected[i].begin(), expected[i].end());
    }
    return expected;
  };
  // Nobody has met anyone yet, so the first round expects only enters.
  Meetings before(balls.size());
  int met = 0;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    place();
    int unclear = 0;
    const Meetings now = meetings(unclear);
    // Stops the test when the placement leaves a pair too close to judge, because the comparison
    // below would then prove nothing.
    ASSERT_EQ(unclear, 0);
    // The sizes have to be taken before the step, or its events could not be told from older ones.
    const std::vector<size_t> from = sizes();
    Steps(1);
    EXPECT_EQ(gained(from), changes(before, now));
    // Each pair is counted from both sides, so more than 400 means more than 200 meetings over the
    // four rounds.
    for (const auto& names : now) met += static_cast<int>(names.size());
    before = now;
  }
  EXPECT_GT(met, 400) << "the crowd is packed enough to meet";
}

// The body joins where it was made, its collider at the first step, after the move
TEST_F(PhysicsTriggers, ATriggerWhoseBodyMovedBeforeTheFirstStepIsWhereItsTransformSays) {
  auto& there = Box("there", {10.0f, 0.0f, 0.0f}, glm::vec3(1.0f), true);
  auto& thereLog = Record(there);
  auto& here = Box("here", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), true);
  auto& hereLog = Record(here);
  auto& ball = Sphere("ball", {0.0f, 0.0f, 0.0f}, 0.3f, true);
  // The body is made while the ball is still at the origin, inside "here". The move that follows
  // comes before any step, so only the new place may count.
  Body(ball, true);
  ball.transform().SetPosition({10.0f, 0.0f, 0.0f});
  Steps(1);
  EXPECT_EQ(thereLog.events, Events{"enter ball"});
  EXPECT_EQ(hereLog.events, Events{});
  // The query at the origin must no longer find the ball there either, only the trigger that
  // stands in that spot.
  EXPECT_EQ(physics().OverlapSphere({0.0f, 0.0f, 0.0f}, 0.1f), std::vector<Collider*>{&here});
}

TEST_F(PhysicsTriggers, ABodyRestingInATriggerEntersExactlyOnce) {
  Box("floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
  struct Case {
    const char* name;
    glm::vec3 zoneCenter;
    glm::vec3 zoneSize;
  };
  const Case cases[] = {
      {"deep inside a room-sized zone", {0.0f, 2.0f, 0.0f}, {6.0f, 6.0f, 6.0f}},
      {"standing on a thin plate", {0.0f, 0.05f, 0.0f}, {2.0f, 0.2f, 2.0f}},
  };
  // Starts one spacing early because the loop adds 10 first, which puts the cases at x = 0 and x =
  // 10, both on the floor that reaches to 20.
  float x = -10.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x += 10.0f;
    auto& zone = Box("zone", c.zoneCenter + glm::vec3(x, 0.0f, 0.0f), c.zoneSize, true);
    auto& zoneLog = Record(zone);
    // The capsule's lowest point starts at y = 0.3 and drops to 0. That is inside the large zone
    // from the start, but above the plate, whose top is at 0.15, so there the enter comes from the
    // fall.
    auto& capsule = Capsule("crew", {x, 1.3f, 0.0f});
    auto& log = Record(capsule);
    Body(capsule, false, true).SetConstraints(RigidbodyConstraints::FreezeRotation);
    // The long rest gives small movements of the contact time to show up as extra exits and
    // enters, if they caused any.
    Steps(120);
    EXPECT_EQ(zoneLog.events, Events{"enter crew"});
    EXPECT_EQ(log.events, Events{"enter zone"});
    EXPECT_NEAR(capsule.transform().position().y, 1.0f, 0.02f) << "resting on the floor";
  }
}

TEST_F(PhysicsTriggers, AKinematicBodyMovedByItsTransformEntersAndExits) {
  struct Case {
    const char* name;
    bool triggerMoves;
  };
  for (const Case c :
       {Case{"solid moves into a trigger", false}, Case{"trigger moves over a solid", true}}) {
    SCOPED_TRACE(c.name);
    World fresh;
    auto& still = fresh.CreateGameObject("still").AddComponent<BoxCollider>();
    still.SetSize(glm::vec3(2.0f));
    // Exactly one of the two is a trigger in each case, and only the mover has a body. The log
    // sits on the still object, so it hears about the mover both as a trigger and as a solid.
    still.SetIsTrigger(!c.triggerMoves);
    auto& stillLog = still.gameObject().AddComponent<TriggerLog>();
    auto& mover = fresh.CreateGameObject("mover").AddComponent<SphereCollider>();
    mover.SetIsTrigger(c.triggerMoves);
    mover.transform().SetPosition({5.0f, 0.0f, 0.0f});
    mover.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    const float step = fresh.time().fixedDeltaTime;

    fresh.Step(step);
    EXPECT_EQ(stillLog.events, Events{});
    mover.transform().SetPosition({0.5f, 0.0f, 0.0f});
    fresh.Step(step);
    EXPECT_EQ(stillLog.events, Events{"enter mover"}) << "reported after the first step";
    // The mover stays put for 50 steps. A repeated enter in that time would show in the final
    // comparison.
    for (int i = 0; i < 50; ++i) fresh.Step(step);
    mover.transform().SetPosition({5.0f, 0.0f, 0.0f});
    fresh.Step(step);
    EXPECT_EQ(stillLog.events, (Events{"enter mover", "exit mover"}));
  }
}

TEST_F(PhysicsTriggers, RemovingAColliderForgetsItsPairsWithoutAnExit) {
  struct Case {
    const char* name;
    std::function<void(World&, Collider& ball, Collider& zone)> remove;
  };
  const Case cases[] = {
      {"deactivate the ball",
       [](World&, Collider& ball, Collider&) { ball.gameObject().SetActive(false); }},
      {"disable the ball's collider",
       [](World&, Collider& ball, Collider&) { ball.SetEnabled(false); }},
      {"destroy the ball",
       [](World& w, Collider& ball, Collider&) { w.Destroy(&ball.gameObject()); }},
      {"destroy the ball at once",
       [](World& w, Collider& ball, Collider&) { w.DestroyImmediate(&ball.gameObject()); }},
      {"deactivate the zone",
       [](World&, Collider&, Collider& zone) { zone.gameObject().SetActive(false); }},
  };
  // Zones are 4 wide and 10 apart, so whatever a case leaves behind cannot touch the next one.
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& zone = Box("zone", {x += 10.0f, 0.0f, 0.0f}, glm::vec3(4.0f), true);
    auto& zoneLog = Record(zone);
    auto& ball = Sphere("ball", {x, 0.0f, 0.0f}, 0.5f);
    auto& ballLog = Record(ball);
    // Two of the cases destroy the ball together with its log. This handle turns false then, while
    // the plain reference would point at freed memory.
    const Ref<TriggerLog> ballLogRef(&ballLog);
    Body(ball, true);
    Steps(2);
    ASSERT_EQ(zoneLog.events, Events{"enter ball"});
    c.remove(world, ball, zone);
    // Several steps leave time for a removal that is carried out late, and for an exit that would
    // come late.
    Steps(5);
    EXPECT_EQ(zoneLog.events, Events{"enter ball"});
    if (ballLogRef) {
      EXPECT_EQ(ballLogRef->events, Events{"enter zone"});
    }
  }
}

TEST_F(PhysicsTriggers, AReactivatedColliderEntersAgain) {
  auto& zone = Box("zone", {0.0f, 0.0f, 0.0f}, glm::vec3(4.0f), true);
  auto& zoneLog = Record(zone);
  auto& ball = Sphere("ball", {0.0f, 0.0f, 0.0f}, 0.5f);
  Body(ball, true);
  Steps(2);
  ball.gameObject().SetActive(false);
  Steps(2);
  ball.gameObject().SetActive(true);
  Steps(2);
  // Two enters in a row are right here: deactivating the ball drops the pair without an exit, so
  // on its return the overlap counts as new.
  EXPECT_EQ(zoneLog.events, (Events{"enter ball", "enter ball"}));
}

TEST_F(PhysicsTriggers, BothObjectsAndTheBodyOfAChildColliderAreTold) {
  auto& zone = Box("zone", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f), true);
  auto& zoneLog = Record(zone);
  GameObject& crew = Place("crew", {10.0f, 0.0f, 0.0f});
  auto& crewLog = crew.AddComponent<TriggerLog>();
  crew.AddComponent<Rigidbody>().SetIsKinematic(true);
  GameObject& feet = world.CreateGameObject("feet", &crew.transform());
  feet.transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
  auto& feetCollider = feet.AddComponent<SphereCollider>();
  auto& feetLog = feet.AddComponent<TriggerLog>();
  // Like the engine the content was made for, disabled components hear triggers too
  auto& disabledLog = feet.AddComponent<TriggerLog>();
  disabledLog.SetEnabled(false);

  // The crew is still 10 units away, so this step should report nothing, and the single entry each
  // log holds later comes from the move.
  Steps(1);
  EXPECT_EQ(feetCollider.attachedRigidbody(), crew.GetComponent<Rigidbody>());
  // The feet hang 0.5 below the crew, so this height puts them at the centre of the zone.
  crew.transform().SetPosition({0.0f, 0.5f, 0.0f});
  Steps(1);
  // The zone is told the name of the collider's own object, not that of the body it belongs to.
  EXPECT_EQ(zoneLog.events, Events{"enter feet"});
  EXPECT_EQ(feetLog.events, Events{"enter zone"});
  // The crew has no collider of its own and hears of the zone through its body, which owns the
  // feet's collider.
  EXPECT_EQ(crewLog.events, Events{"enter zone"});
  EXPECT_EQ(disabledLog.events, Events{"enter zone"});
}

TEST_F(PhysicsTriggers, PairsWithoutABodyReportNothing) {
  auto& zone = Box("zone", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f), true);
  auto& zoneLog = Record(zone);
  Box("wall", {0.5f, 0.0f, 0.0f}, glm::vec3(1.0f));
  auto& other = Sphere("other zone", {-0.6f, 0.0f, 0.0f}, 0.5f, true);
  auto& otherLog = Record(other);
  // The zone overlaps both others, yet none of the three has a body. The wall starts at x = 0 and
  // the sphere ends at x = -0.1, so those two never touch, and the sphere's log can later name
  // only the zone.
  Steps(3);
  EXPECT_EQ(zoneLog.events, Events{});
  EXPECT_EQ(otherLog.events, Events{});

  // Two triggers meet once one of them has a body
  Body(other, true);
  Steps(1);
  EXPECT_EQ(zoneLog.events, Events{"enter other zone"});
  EXPECT_EQ(otherLog.events, Events{"enter zone"});
}

TEST_F(PhysicsTriggers, TriggersDoNotPush) {
  auto& zone = Box("zone", {3.0f, 0.0f, 0.0f}, glm::vec3(2.0f), true);
  auto& zoneLog = Record(zone);
  auto& ball = Sphere("ball", {0.0f, 0.0f, 0.0f}, 0.5f);
  auto& body = Body(ball);
  body.SetVelocity({5.0f, 0.0f, 0.0f});
  // The ball travels 5 units in this second. It touches the zone, which spans x = 2 to 4, from x =
  // 1.5 and is clear of it after 4.5, so both events fall within the run.
  Steps(50);
  EXPECT_NEAR(ball.transform().position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(body.velocity().x, 5.0f, 1e-4f);
  EXPECT_EQ(zoneLog.events, (Events{"enter ball", "exit ball"}));
}

TEST_F(PhysicsTriggers, IgnoredLayerPairsReportNothing) {
  auto& zone = Box("zone", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f), true);
  zone.gameObject().SetLayer(8);
  auto& zoneLog = Record(zone);
  auto& ball = Sphere("ball", {0.0f, 0.0f, 0.0f}, 0.5f);
  ball.gameObject().SetLayer(9);
  Body(ball, true);
  // The layers are given as 9, 8 and asked for as 8, 9, because the order must not matter.
  physics().IgnoreLayerCollision(9, 8);
  EXPECT_TRUE(physics().GetIgnoreLayerCollision(8, 9));
  Steps(3);
  EXPECT_EQ(zoneLog.events, Events{});

  // Nothing moves here. Once the layers may meet again, the existing overlap has to be reported as
  // an enter at the next step.
  physics().IgnoreLayerCollision(8, 9, false);
  Steps(1);
  EXPECT_EQ(zoneLog.events, Events{"enter ball"});

  // Moving the ball to an ignored layer ends the contact like leaving the zone
  physics().IgnoreLayerCollision(8, 10);
  // Unlike deactivating or disabling a collider, which ends a pair in silence, a change of layer
  // has to produce an exit.
  ball.gameObject().SetLayer(10);
  Steps(1);
  EXPECT_EQ(zoneLog.events, (Events{"enter ball", "exit ball"}));
}

TEST_F(PhysicsTriggers, ASolidChildOfABodyMeetsTriggersOnItsBodysLayer) {
  auto& zone = Box("zone", {0.0f, 0.0f, 0.0f}, glm::vec3(4.0f), true);
  zone.gameObject().SetLayer(8);
  auto& zoneLog = Record(zone);
  GameObject& crew = Place("crew", {0.0f, 0.0f, 0.0f});
  crew.SetLayer(9);
  crew.AddComponent<Rigidbody>().SetIsKinematic(true);
  GameObject& arm = world.CreateGameObject("arm", &crew.transform());
  arm.SetLayer(10);
  arm.AddComponent<SphereCollider>();
  // Only the arm's own layer is ignored by the zone. If that layer decided, nothing would be
  // reported, so an enter shows that the body's layer counts for a solid child.
  physics().IgnoreLayerCollision(8, 10);
  Steps(1);
  EXPECT_EQ(zoneLog.events, Events{"enter arm"}) << "the body's layer meets the zone's";
  physics().IgnoreLayerCollision(8, 10, false);
  // With the two layers swapped, the body's is now the ignored one, and the contact has to end
  // although the arm's own layer is allowed again.
  physics().IgnoreLayerCollision(8, 9);
  Steps(1);
  EXPECT_EQ(zoneLog.events, (Events{"enter arm", "exit arm"}));
}

TEST_F(PhysicsTriggers, TheLayersFileSetsItsPairsAndABadPairNamesTheFile) {
  // The process id in the name keeps test runs going on at the same time from sharing a folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("crew-escape-layers-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "PhysicsLayers.json";
  std::ofstream(file) << R"({"asset": "PhysicsLayers", "fields": {"ignoreCollisions": [
      {"a": 8, "b": 9}, {"a": 40, "b": 2}]}})";
  // The capture has to exist before the world, because the layers file is read while the world is
  // constructed.
  LogCapture log;
  World layered{WorldSettings{.contentDir = folder, .dataDir = {}}};
  // The folder can go as soon as the world exists; the pair checked next has to come from memory.
  std::filesystem::remove_all(folder);
  // The good pair has to take effect even though a bad one follows it in the same list.
  EXPECT_TRUE(layered.physics().GetIgnoreLayerCollision(8, 9));
  std::vector<std::string> errors;
  for (const auto& entry : log.Entries()) {
    if (entry.level == LogLevel::Error) errors.push_back(entry.message);
  }
  // The message counts pairs from zero, so the second one is ignoreCollisions[1], and it repeats
  // both layers as they were given.
  EXPECT_EQ(errors, std::vector<std::string>{
                        file.string() +
                        ": PhysicsLayers: ignoreCollisions[1]: layers must be between 0 and 31, "
                        "got 40 and 2"});
}

TEST_F(PhysicsTriggers, ACallbackMayRemoveTheOtherCollider) {
  class Remover : public Component {
   public:
    bool immediate = false;
    // Removes the other object while the physics is still handing out the callbacks of this step,
    // so later deliveries must cope with an object that is inactive or already gone.
    void OnTriggerEnter(Collider& other) override {
      if (immediate) {
        world().DestroyImmediate(&other.gameObject());
      } else {
        other.gameObject().SetActive(false);
      }
    }
  };
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "destroyed at once" : "deactivated");
    World fresh;
    LogCapture capture;
    auto& zone = fresh.CreateGameObject("zone").AddComponent<BoxCollider>();
    zone.SetSize(glm::vec3(4.0f));
    zone.SetIsTrigger(true);
    zone.gameObject().AddComponent<Remover>().immediate = immediate;
    std::vector<TriggerLog*> logs;
    for (int i = 0; i < 3; ++i) {
      GameObject& ball = fresh.CreateGameObject("ball");
      // The balls stand at x = 0, 0.5 and 1, all inside the zone that reaches to 2, so several
      // pairs start in the same step and each removal happens with others still waiting.
      ball.transform().SetPosition({0.5f * static_cast<float>(i), 0.0f, 0.0f});
      ball.AddComponent<SphereCollider>();
      ball.AddComponent<Rigidbody>().SetIsKinematic(true);
      logs.push_back(&ball.AddComponent<TriggerLog>());
    }
    for (int i = 0; i < 5; ++i) fresh.Step(fresh.time().fixedDeltaTime);
    // Neither destroyed nor deactivated balls are found, so an empty result means the zone was
    // told about all three.
    EXPECT_TRUE(fresh.FindObjectsOfType<SphereCollider>().empty());
    // The log pointers are valid only when the balls were merely deactivated. Their logs stay
    // empty because the zone's callback comes first and a ball that it has deactivated is no
    // longer told.
    if (!immediate) {
      for (TriggerLog* log : logs) EXPECT_EQ(log->events, Events{});
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  }
}

}  // namespace
}  // namespace engine
