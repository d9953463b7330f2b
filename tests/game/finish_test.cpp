/*
 * Sends crewmates into the spaceship of a small test level and checks who may board, when the
 * level is won and when it is lost. The fixture plays the level, switches it to gameplay and logs
 * world events as text. A test then recruits crewmates, mostly hands the ship its trigger contacts
 * directly, and steps frames until boarding, take-off and the result panel are due. The last test
 * covers the marker object that senses the crowd.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "actors/game_manager.h"
#include "actors/level_controller.h"
#include "engine/anim/animator.h"
#include "engine/base/message_broker.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/virtual_joystick.h"
#include "game/game_controller.h"
#include "game_world.h"
#include "mechanisms/finish_trigger.h"
#include "mechanisms/trigger_object.h"
#include "ui/ui_manager.h"
#include "vocabulary/collision_tags.h"

namespace {

// A crowd of three near the shipped spaceship in a small test level
class FinishTest : public GameWorldTest {
 protected:
  void SetUp() override {
    // The observer goes in before the level is loaded, so events raised by the load are logged
    // too. A panel field is appended to the event name, as in "panel_shown Lose".
    MakeWorld().events().SetObserver([this](const nlohmann::ordered_json& line) {
      std::string entry = line["event"];
      if (line.contains("panel")) entry += " " + line["panel"].get<std::string>();
      events.push_back(entry);
    });
    ASSERT_NO_FATAL_FAILURE(PlayTestLevel("FinishLevel"));
    world_->messages().Publish(StateScene::GamePlay);
    ship = world_->FindObjectsOfType<FinishTrigger>()[0];
    shipAnimator = ship->AnimController.get();
  }

  // Searches by object name. An unknown name throws instead of returning null, so a misspelt one
  // fails the test at once.
  CrewmateHandler& Crewmate(const std::string& name) {
    for (auto& crewmate : Level().Crewmates) {
      if (crewmate->name() == name) return *crewmate;
    }
    throw std::runtime_error("no crewmate " + name);
  }
  void Recruit(const std::vector<std::string>& names) {
    for (const auto& name : names) Crewmate(name).SetFollowCrowd(*Level().CrowdController);
    Step();
  }
  // The contact the physics would report for the crewmate's body touching the ship
  void Arrive(const std::string& name) {
    ship->OnTriggerEnter(*Crewmate(name).GetComponent<engine::Collider>());
  }
  // Turns seconds into frames at 60 a second. Adding a half before the cast rounds to the nearest
  // frame: 0.7 seconds gives 42 even if the float product falls just below it.
  void Wait(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
  bool PanelShown() { return UIManager::Instance()->PanelCompleted->View->IsVisible(); }
  bool Flying() { return shipAnimator->CurrentStateName() == "Fly"; }
  bool LoseShown() { return UIManager::Instance()->PanelLose->View->IsVisible(); }
  int CountOf(const std::string& entry) {
    return static_cast<int>(std::count(events.begin(), events.end(), entry));
  }

  std::vector<std::string> events;

  // Both pointers borrow from the world and are valid only while the ship exists.
  FinishTrigger* ship = nullptr;
  engine::Animator* shipAnimator = nullptr;
};

TEST_F(FinishTest, TheShipIdlesUntilTheLastCrewmateOfTheCrowdIsInside) {
  EXPECT_EQ(shipAnimator->CurrentStateName(), "Idle");
  Recruit({"A", "B", "C"});
  Arrive("A");
  Arrive("B");
  Wait(1.0f);
  EXPECT_EQ(Crewmate("A").State, StateCrewmate::Complete);
  EXPECT_FALSE(Crewmate("A").gameObject().activeSelf()) << "inside the ship";
  EXPECT_FALSE(Flying());
  EXPECT_TRUE(Level().CrowdController->zoneWhite->activeSelf());

  Arrive("C");
  // These 42 frames cover the last walk in and the start of the take-off; later tests rely on the
  // same span.
  Wait(0.7f);
  ASSERT_TRUE(Flying());
  EXPECT_FALSE(Level().CrowdController->zoneWhite->activeSelf()) << "zone hidden";
  // The panel follows the take-off in unscaled time
  world_->time().timeScale = 0.0f;
  // With the clock stopped, the panel must appear between 1.9 and 2.1 seconds from here. A delay
  // counted in scaled time would never end.
  Wait(1.9f);
  EXPECT_FALSE(PanelShown());
  Wait(0.2f);
  EXPECT_TRUE(PanelShown());
  // Three aboard pay 300 and the test with a single boarder expects 100, so each crewmate is worth
  // 100.
  EXPECT_EQ(UIManager::Instance()->PanelCompleted->Gold, 300);
}

TEST_F(FinishTest, IdleAndDeadCrewmatesDoNotHoldTheWinBack) {
  Recruit({"A", "B"});
  // B was a follower until this hit, which leaves A as the last one the ship waits for.
  Crewmate("B").OnHit(nullptr);
  Arrive("A");
  Wait(1.0f);
  EXPECT_TRUE(Flying()) << "C was never recruited and B died";
}

TEST_F(FinishTest, OnlyCrewmatesBoardTheShip) {
  Recruit({"A"});
  engine::GameObject& stranger = world_->CreateGameObject("Stranger");
  auto& collider = stranger.AddComponent<engine::SphereCollider>();
  for (const char* tag : {"Player", "Imposter", "Untagged", "Wall"}) {
    stranger.SetTag(tag);
    ship->OnTriggerEnter(collider);
  }
  ship->OnTriggerEnter(*Level().CrowdController->GetComponent<engine::Collider>());
  // The crewmate's own model collider is untagged: only its tagged body boards
  engine::Transform* model = Crewmate("A").transform().Find("Model");
  ASSERT_NE(model, nullptr);
  ASSERT_NE(model->gameObject()->GetComponent<engine::Collider>(), nullptr);
  ship->OnTriggerEnter(*model->gameObject()->GetComponent<engine::Collider>());
  // Longer than the 0.7 seconds a real boarding takes, so an idle ship means nobody was let in,
  // not that it is too early.
  Wait(1.0f);
  EXPECT_FALSE(Flying());
  EXPECT_EQ(Crewmate("A").State, StateCrewmate::Select);
  EXPECT_EQ(CountOf("crewmate_finished"), 0);
}

TEST_F(FinishTest, ACrewmateBoardingOrAboardCanNoLongerBeStruckOrLeft) {
  Recruit({"A"});
  Arrive("A");
  // Ten frames, a sixth of a second, leave A on its way in: taken by the ship but not yet
  // Complete.
  Step(10);
  Crewmate("A").OnHit(nullptr);
  Crewmate("A").UnFollowCrowd();
  EXPECT_EQ(Crewmate("A").State, StateCrewmate::Select) << "struck on its walk in";
  Wait(0.7f);
  ASSERT_TRUE(Flying());
  Crewmate("A").OnHit(nullptr);
  Crewmate("A").UnFollowCrowd();
  EXPECT_EQ(Crewmate("A").State, StateCrewmate::Complete) << "struck inside";
  Wait(2.1f);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(UIManager::Instance()->PanelCompleted->Gold, 100);
  EXPECT_FALSE(LoseShown());
  EXPECT_EQ(CountOf("crewmate_died"), 0);
  EXPECT_EQ(CountOf("panel_shown Lose"), 0);
}

TEST_F(FinishTest, OnlyLosingTheLastFollowerLosesTheLevel) {
  // A had not joined the crowd, so its death must not be read as the crowd shrinking to 0.
  Crewmate("A").OnHit(nullptr);
  Step();
  EXPECT_FALSE(LoseShown()) << "killed idle before anyone joined";
  EXPECT_TRUE(GameController::Instance()->Joystick->enabled());
  Recruit({"B"});
  Crewmate("B").OnHit(nullptr);
  Step();
  EXPECT_TRUE(LoseShown());
  EXPECT_FALSE(GameController::Instance()->Joystick->enabled());
  Crewmate("C").OnHit(nullptr);
  Step();
  EXPECT_EQ(CountOf("panel_shown Lose"), 1) << "a later recount at 0 loses nothing more";
}

TEST_F(FinishTest, TheLevelIsWonOnce) {
  Recruit({"A"});
  Arrive("A");
  Wait(0.7f);
  ASSERT_TRUE(Flying());
  // A crewmate recruited after the take-off began boards and then dies on a second visit
  Recruit({"B"});
  Arrive("B");
  Wait(0.7f);
  Recruit({"C"});
  Crewmate("C").OnHit(nullptr);
  // The panel delay and the later death have both played out before the counts are taken, so a
  // second take-off or panel would show up in them.
  Wait(2.5f);
  EXPECT_EQ(CountOf("spaceship_takeoff"), 1);
  EXPECT_EQ(CountOf("panel_shown Completed"), 1);
  EXPECT_FALSE(LoseShown()) << "a loss after the win";
}

TEST_F(FinishTest, ACrewmateWalkingIntoTheShipBoardsIt) {
  Recruit({"A"});
  auto* joystick = engine::VirtualJoystick::GetJoystick(*world_, "Movement");
  joystick->PointerDown({0, 0});
  // The limit of 600 frames, ten seconds, ends the loop if the crowd never arrives. The drag is
  // repeated at full radius before each frame; negative y is up the screen.
  for (int frame = 0; frame < 600 && !Flying(); ++frame) {
    joystick->Drag({0, -joystick->radius});
    Step();
  }
  EXPECT_TRUE(Flying());
  EXPECT_EQ(Crewmate("A").State, StateCrewmate::Complete);
  Wait(1.0f);
  EXPECT_TRUE(Flying()) << "the ship does not settle back";
}

TEST_F(FinishTest, TriggerObjectSizesItselfAndTracksTheCrowdMarker) {
  // The scale in x and z is twice the radius while y stays 1: radius 0.5 gives 1, 1, 1 and radius
  // 2 gives 4, 1, 4.
  struct Case {
    float radius;
    glm::vec3 scale;
  };
  for (const Case& c : {Case{0.5f, {1, 1, 1}}, Case{2.0f, {4, 1, 4}}}) {
    engine::GameObject& object = world_->CreateGameObject("Marker");
    auto& marker = object.AddComponent<TriggerObject>();
    marker.Radius = c.radius;
    marker.OnValidate();
    EXPECT_EQ(object.transform().localScale(), c.scale) << c.radius;
  }
  TriggerObject& marker = *world_->FindObjectsOfType<TriggerObject>()[0];
  EXPECT_EQ(marker.transform().localScale(), glm::vec3(4, 1, 4)) << "authored radius 2";
  engine::GameObject& other = world_->CreateGameObject("Other");
  auto& collider = other.AddComponent<engine::SphereCollider>();
  for (const char* tag : {"Crewmate", "TriggerEnemy", "Untagged"}) {
    other.SetTag(tag);
    marker.OnTriggerEnter(collider);
    EXPECT_FALSE(marker.IsActivate) << tag;
  }
  other.SetTag("Player");
  marker.OnTriggerEnter(collider);
  EXPECT_TRUE(marker.IsActivate);
  // Retagging the same collider shows that leaving is filtered by tag as well as entering.
  other.SetTag("Crewmate");
  marker.OnTriggerExit(collider);
  EXPECT_TRUE(marker.IsActivate) << "only the marker leaving counts";
  other.SetTag("Player");
  marker.OnTriggerExit(collider);
  EXPECT_FALSE(marker.IsActivate);
}

}  // namespace
