// Tests for trigger callbacks: enter and exit per collider pair from the shapes' real overlap,
// no flicker at rest, removal without an exit, and which components receive the callbacks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "physics_fixture.h"

namespace engine {
namespace {

using Events = std::vector<std::string>;

class PhysicsTriggers : public PhysicsTest {};

TEST_F(PhysicsTriggers, EnterOnlyWhenTheShapesOverlapNotWhenTheirBoundsDo) {
  struct Case {
    const char* name;
    std::function<Collider&(glm::vec3)> make;
    glm::vec3 offset;
    bool kinematic;
    bool enters;
  };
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
    const glm::vec3 base(x += 100.0f, 0.0f, 0.0f);
    auto& zone = Sphere("zone", base, 1.0f, true);
    auto& zoneLog = Record(zone);
    Collider& mover = c.make(base + c.offset);
    Body(mover, c.kinematic);
    Steps(3);
    EXPECT_EQ(zoneLog.events, c.enters ? Events{"enter mover"} : Events{});
  }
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
  float x = -10.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x += 10.0f;
    auto& zone = Box("zone", c.zoneCenter + glm::vec3(x, 0.0f, 0.0f), c.zoneSize, true);
    auto& zoneLog = Record(zone);
    auto& capsule = Capsule("crew", {x, 1.3f, 0.0f});
    auto& log = Record(capsule);
    Body(capsule, false, true).SetConstraints(RigidbodyConstraints::FreezeRotation);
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
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& zone = Box("zone", {x += 10.0f, 0.0f, 0.0f}, glm::vec3(4.0f), true);
    auto& zoneLog = Record(zone);
    auto& ball = Sphere("ball", {x, 0.0f, 0.0f}, 0.5f);
    auto& ballLog = Record(ball);
    const Ref<TriggerLog> ballLogRef(&ballLog);
    Body(ball, true);
    Steps(2);
    ASSERT_EQ(zoneLog.events, Events{"enter ball"});
    c.remove(world, ball, zone);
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

  Steps(1);
  EXPECT_EQ(feetCollider.attachedRigidbody(), crew.GetComponent<Rigidbody>());
  crew.transform().SetPosition({0.0f, 0.5f, 0.0f});
  Steps(1);
  EXPECT_EQ(zoneLog.events, Events{"enter feet"});
  EXPECT_EQ(feetLog.events, Events{"enter zone"});
  EXPECT_EQ(crewLog.events, Events{"enter zone"});
  EXPECT_EQ(disabledLog.events, Events{"enter zone"});
}

TEST_F(PhysicsTriggers, PairsWithoutABodyReportNothing) {
  auto& zone = Box("zone", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f), true);
  auto& zoneLog = Record(zone);
  Box("wall", {0.5f, 0.0f, 0.0f}, glm::vec3(1.0f));
  auto& other = Sphere("other zone", {-0.6f, 0.0f, 0.0f}, 0.5f, true);
  auto& otherLog = Record(other);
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
  physics().IgnoreLayerCollision(9, 8);
  EXPECT_TRUE(physics().GetIgnoreLayerCollision(8, 9));
  Steps(3);
  EXPECT_EQ(zoneLog.events, Events{});

  physics().IgnoreLayerCollision(8, 9, false);
  Steps(1);
  EXPECT_EQ(zoneLog.events, Events{"enter ball"});

  // Moving the ball to an ignored layer ends the contact like leaving the zone
  physics().IgnoreLayerCollision(8, 10);
  ball.gameObject().SetLayer(10);
  Steps(1);
  EXPECT_EQ(zoneLog.events, (Events{"enter ball", "exit ball"}));
}

TEST_F(PhysicsTriggers, TheLayersFileSetsItsPairsAndABadPairNamesTheFile) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("crew-escape-layers-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "PhysicsLayers.json";
  std::ofstream(file) << R"({"asset": "PhysicsLayers", "fields": {"ignoreCollisions": [
      {"a": 8, "b": 9}, {"a": 40, "b": 2}]}})";
  LogCapture log;
  World layered{WorldSettings{.contentDir = folder, .dataDir = {}}};
  std::filesystem::remove_all(folder);
  EXPECT_TRUE(layered.physics().GetIgnoreLayerCollision(8, 9));
  std::vector<std::string> errors;
  for (const auto& entry : log.Entries()) {
    if (entry.level == LogLevel::Error) errors.push_back(entry.message);
  }
  EXPECT_EQ(errors, std::vector<std::string>{
                        file.string() +
                        ": PhysicsLayers: ignoreCollisions[1]: layers must be between 0 and 31, "
                        "got 40 and 2"});
}

TEST_F(PhysicsTriggers, ACallbackMayRemoveTheOtherCollider) {
  class Remover : public Component {
   public:
    bool immediate = false;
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
      ball.transform().SetPosition({0.5f * static_cast<float>(i), 0.0f, 0.0f});
      ball.AddComponent<SphereCollider>();
      ball.AddComponent<Rigidbody>().SetIsKinematic(true);
      logs.push_back(&ball.AddComponent<TriggerLog>());
    }
    for (int i = 0; i < 5; ++i) fresh.Step(fresh.time().fixedDeltaTime);
    EXPECT_TRUE(fresh.FindObjectsOfType<SphereCollider>().empty());
    if (!immediate) {
      for (TriggerLog* log : logs) EXPECT_EQ(log->events, Events{});
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
  }
}

}  // namespace
}  // namespace engine
