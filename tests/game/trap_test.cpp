// Tests for the traps and their plates: the plate raising its traps in order at the end of its
// sinking and lowering them at the end of its rising, who presses it, the trap striking
// crewmates and imposters with no attacker, raised and lowered traps in the physics (also under
// whoever stands on them when the level loads), and plates and traps with missing references.
#include <gtest/gtest.h>

#include <functional>

#include "actors/death_effects/die_normal.h"
#include "engine/anim/animator.h"
#include "mechanism_level.h"

namespace {

// Trigger handlers are called straight on the components where a test checks the game rules, and
// real bodies are moved with Place where the physics itself is under test.
class TrapTest : public MechanismLevelTest {
 protected:
  TrapTrigger& Plate(const std::string& name = "TrapPlate") { return Find<TrapTrigger>(name); }
  TrapObject& Trap(const std::string& name) { return Find<TrapObject>(name); }
  // The animator state trails the trap_state event: the event marks the order to move, while the
  // state becomes Raised or Lowered only once the movement is through.
  std::string TrapState(const std::string& name) {
    return Trap(name).AnimController->CurrentStateName();
  }
  // Flattens the recorded events to "name state" strings, such as "T2 up", so one vector
  // comparison checks number, order and direction. It holds everything since events was last
  // cleared.
  std::vector<std::string> TrapEvents() {
    std::vector<std::string> seen;
    for (const auto& e : Events("trap_state")) {
      seen.push_back(e["name"].get<std::string>() + " " + e["state"].get<std::string>());
    }
    return seen;
  }
  // Moves a character's body onto a world point and lets the physics see it
  void Place(engine::Component& character, glm::vec3 at) {
    character.transform().SetPosition(at);
    Step();
  }
  glm::vec3 TrapPosition(const std::string& name) { return Trap(name).transform().position(); }
  // Counts the plain death effects in the world, so a second strike on the same victim would show
  // as a higher number.
  int Bodies() { return static_cast<int>(world_->FindObjectsOfType<DieNormal>().size()); }
};

// The waits follow two movements in a row. The plate sinks within 0.4 s and only then orders the
// traps, which need up to 0.3 s more to reach Raised.
TEST_F(TrapTest, ThePlateRaisesItsTrapsInOrderWhenSunkAndLowersThemWhenRisen) {
  EXPECT_EQ(TrapState("T1"), "Lowered");
  Plate().OnTriggerEnter(CrowdBody());
  Step();
  EXPECT_TRUE(TrapEvents().empty()) << "nothing until the plate has sunk";
  Wait(0.4f);
  // T2 comes before T1 here, which tells the plate's list order apart from an order by name.
  EXPECT_EQ(TrapEvents(), (std::vector<std::string>{"T2 up", "T1 up"})) << "in list order";
  Wait(0.3f);
  EXPECT_EQ(TrapState("T1"), "Raised");
  EXPECT_EQ(TrapState("T2"), "Raised");

  Plate().OnTriggerExit(CrowdBody());
  Step();
  // The two events are still the "up" pair. A plate that lowered its traps at the moment of
  // release would already show four.
  EXPECT_EQ(TrapEvents().size(), 2u) << "nothing until the plate has risen";
  Wait(0.4f);
  EXPECT_EQ(TrapEvents(), (std::vector<std::string>{"T2 up", "T1 up", "T2 down", "T1 down"}));
  Wait(0.6f);
  EXPECT_EQ(TrapState("T1"), "Lowered");
}

// A pressing tag gives four events, two traps up and two down, and a tag that does not press gives
// none.
TEST_F(TrapTest, OnlyTheCrowdMarkerAndEnemyTriggersPressATrapPlate) {
  struct Case {
    const char* tag;
    bool presses;
  };
  for (const Case& c : {Case{"Player", true}, Case{"TriggerEnemy", true}, Case{"Crewmate", false},
                        Case{"Imposter", false}, Case{"Untagged", false}}) {
    SCOPED_TRACE(c.tag);
    // Each case counts from zero, because the fixture keeps one event list for the whole test.
    events.clear();
    engine::LogCapture log;
    engine::Collider& who = Toucher(c.tag);
    Plate().OnTriggerEnter(who);
    Wait(0.4f);
    Plate().OnTriggerExit(who);
    Wait(0.4f);
    EXPECT_EQ(TrapEvents().size(), c.presses ? 4u : 0u);
    // The tag is logged before the plate sinks and after it is told to rise
    EXPECT_EQ(log.Count(engine::LogLevel::Info) >= 2 && log.Contains(engine::LogLevel::Info, c.tag),
              c.presses);
  }
}

TEST_F(TrapTest, APlateWithoutTrapsStillSinksAndRises) {
  engine::LogCapture log;
  TrapTrigger& empty = Plate("EmptyPlate");
  // The test relies on the level having a plate with an empty list. If someone gave it traps, the
  // checks below would no longer cover this case.
  ASSERT_TRUE(empty.ListTrapObject.empty());
  empty.OnTriggerEnter(CrowdBody());
  Wait(0.4f);
  EXPECT_EQ(empty.AnimController->CurrentStateName(), "Down");
  empty.OnTriggerExit(CrowdBody());
  Wait(0.4f);
  EXPECT_EQ(empty.AnimController->CurrentStateName(), "Up");
  EXPECT_TRUE(TrapEvents().empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "an empty list is allowed";
}

// The handler gets colliders directly, so what is tested is the trap's choice of victim and not
// whether the physics reports a contact.
TEST_F(TrapTest, ATrapStrikesCrewmatesAndImpostersWithNoAttackerAndNothingElse) {
  struct Case {
    const char* tag;
    bool struck;
  };
  // The tags that must be spared go first, while nobody has died yet, so the two empty event lists
  // below cover all four of them.
  for (const Case& c : {Case{"Player", false}, Case{"TriggerEnemy", false}, Case{"Untagged", false},
                        Case{"Wall", false}}) {
    SCOPED_TRACE(c.tag);
    Trap("T1").OnTriggerEnter(Toucher(c.tag));
  }
  EXPECT_TRUE(Events("crewmate_died").empty());
  EXPECT_TRUE(Events("imposter_died").empty());

  CrewmateHandler& a = Crewmate("A");
  Trap("T1").OnTriggerEnter(*a.GetComponent<engine::Collider>());
  ASSERT_EQ(Events("crewmate_died").size(), 1u);
  EXPECT_FALSE(a.gameObject().activeSelf());
  EXPECT_EQ(Bodies(), 1) << "the plain death effect";
  // A direct call bypasses the physics, so the unchanged counts come from the game code refusing a
  // dead crewmate and not from a missing contact.
  Trap("T2").OnTriggerEnter(*a.GetComponent<engine::Collider>());
  EXPECT_EQ(Events("crewmate_died").size(), 1u) << "a dead crewmate is not struck again";
  EXPECT_EQ(Bodies(), 1);

  ImposterHandler& guard = Find<ImposterHandler>("Guard");
  Trap("T1").OnTriggerEnter(*guard.GetComponent<engine::Collider>());
  // The second strike comes from the other trap, so the single death event cannot be explained by
  // one trap remembering its victim.
  Trap("T2").OnTriggerEnter(*guard.GetComponent<engine::Collider>());
  auto died = Events("imposter_died");
  ASSERT_EQ(died.size(), 1u) << "an imposter already dead is not hit again";
  EXPECT_EQ(died[0]["kind"], 0) << "no weapon: the plain effect";
  EXPECT_TRUE(guard.IsDie);
}

TEST_F(TrapTest, ARaisedTrapKillsWhatStandsOnItAndALoweredOneIsHarmless) {
  CrewmateHandler& a = Crewmate("A");
  CrewmateHandler& b = Crewmate("B");
  ImposterHandler& guard = Find<ImposterHandler>("Guard");
  // Both characters are in place before the plate is pressed, so no one walks into a raised trap:
  // the kill has to come from a trap rising under a body already there.
  Place(a, TrapPosition("T1"));
  Place(guard, TrapPosition("T2"));
  Wait(0.5f);
  EXPECT_TRUE(a.gameObject().activeSelf()) << "standing on a lowered trap";
  EXPECT_FALSE(guard.IsDie);

  Plate().OnTriggerEnter(CrowdBody());
  // This covers the sinking of the plate, done within 0.4 s, and enough of the rise for the spikes
  // to strike.
  Wait(0.6f);
  EXPECT_FALSE(a.gameObject().activeSelf()) << "the spikes rose into it";
  EXPECT_TRUE(guard.IsDie);
  EXPECT_EQ(Events("crewmate_died").size(), 1u);

  Plate().OnTriggerExit(CrowdBody());
  // Long enough for the plate to rise (0.4 s) and then for the traps to go down (0.6 s).
  Wait(1.2f);
  // Without this the survival of the second crewmate would prove nothing about a lowered trap.
  ASSERT_EQ(TrapState("T1"), "Lowered");
  Place(b, TrapPosition("T1"));
  Wait(0.5f);
  EXPECT_TRUE(b.gameObject().activeSelf()) << "walked onto it once lowered";
  EXPECT_EQ(Events("crewmate_died").size(), 1u);
}

// A crewmate and the guard stand on lowered traps when the level loads
class TrapUnderfootTest : public TrapTest {
 protected:
  // The inherited helpers look objects up by name, so this level needs a plate called TrapPlate as
  // well.
  std::string LevelName() const override { return "TrapUnderfootLevel"; }
};

TEST_F(TrapUnderfootTest, WhatStandsOnALoweredTrapAtLoadLivesUntilTheTrapRises) {
  // Loaded again as a retry does, then a frame long enough that the physics steps before the
  // first update of the new level
  events.clear();
  GameController::Instance()->Retry();
  world_->Step(world_->time().fixedDeltaTime);
  // The characters are looked up only after the retry, since references taken before it would
  // belong to the level that was replaced.
  CrewmateHandler& lookout = Crewmate("Lookout");
  ImposterHandler& guard = Find<ImposterHandler>("Guard");
  Wait(1.0f);
  EXPECT_TRUE(lookout.gameObject().activeSelf());
  EXPECT_FALSE(guard.IsDie);
  EXPECT_TRUE(Events("crewmate_died").empty());
  EXPECT_TRUE(Events("imposter_died").empty());

  Plate().OnTriggerEnter(CrowdBody());
  Wait(0.6f);
  EXPECT_FALSE(lookout.gameObject().activeSelf()) << "the spikes rose into it";
  EXPECT_TRUE(guard.IsDie);
}

TEST_F(TrapTest, MissingReferencesAreReportedOnceByName) {
  // build returns a copy with exactly one thing missing, and error is the message without the
  // level file that is put in front of it.
  struct Case {
    const char* what;
    std::function<engine::GameObject*()> build;
    const char* error;
  };
  const Case table[] = {
      {"plate without animator",
       [&] {
         // Copying a working plate keeps all its other references intact, so the one cleared next
         // is the only possible cause of an error. It is cleared before the first step, in time
         // for the check at the start.
         engine::GameObject* copy = world_->Instantiate(Plate().gameObject(), nullptr);
         copy->GetComponent<TrapTrigger>()->AnimController = nullptr;
         return copy;
       },
       "Broken (TrapTrigger): has no AnimController, so it cannot be pressed"},
      {"plate without zone",
       [&] {
         engine::GameObject* copy = world_->Instantiate(Plate().gameObject(), nullptr);
         copy->GetComponent<engine::Collider>()->SetIsTrigger(false);
         return copy;
       },
       "Broken (TrapTrigger): has no trigger collider on its object"},
      {"trap without animator",
       [&] {
         engine::GameObject* copy = world_->Instantiate(Trap("T1").gameObject(), nullptr);
         copy->GetComponent<TrapObject>()->AnimController = nullptr;
         return copy;
       },
       "Broken (TrapObject): has no AnimController, so it cannot move"},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    engine::GameObject* broken = c.build();
    // The new name has to be set before the step, as the expected message names the object.
    broken->SetName("Broken");
    Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, LevelFile() + ": " + c.error));
    // Using the broken plate after the report must neither crash nor log again, both when it is
    // pressed and when it is released.
    if (auto* plate = broken->GetComponent<TrapTrigger>()) {
      plate->OnTriggerEnter(CrowdBody());
      Wait(0.4f);
      plate->OnTriggerExit(CrowdBody());
    }
    if (auto* trap = broken->GetComponent<TrapObject>()) {
      // A trap is driven directly here, since no plate lists this copy.
      trap->SetUp();
      trap->SetDown();
    }
    Wait(0.4f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "reported once, at the start";
    // The copy goes at once, so the next case starts with its own broken object as the only one.
    world_->DestroyImmediate(broken);
  }
}

}  // namespace
