// Tests for the imposter: the chase and its strike, guarding still or sweeping, sightings while
// striking, a single death with the effect kind of the blow, the animation bridge's parameters
// and events, and the shipped template with its cone.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "actors/crewmate_handler.h"
#include "actors/death_effects/die_hammer.h"
#include "actors/field_of_view/field_of_view.h"
#include "actors/game_manager.h"
#include "actors/imposter_handler.h"
#include "actors/level_controller.h"
#include "actors/root_anim_crewmate.h"
#include "actors/root_anim_imposter.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "game/game_controller.h"
#include "game_world.h"
#include "vocabulary/collision_tags.h"

namespace {

// A character that records the blows it takes
class Dummy : public BaseCharacter {
 public:
  // In the order of the blows and with repeats kept, so the size is the number of blows taken.
  std::vector<BaseCharacter*> hitBy;

  // Only records: the dummy stays active after a blow, so a second one would still be counted.
  void OnHit(BaseCharacter* attacker) override { hitBy.push_back(attacker); }
};

// Records the tags of what enters its trigger
class TriggerProbe : public engine::Component {
 public:
  std::vector<std::string> entered;

  // Adds one entry per call, so entering twice would show as two tags.
  void OnTriggerEnter(engine::Collider& other) override {
    entered.push_back(other.gameObject().tag());
  }
};

// A level holding the shipped imposter "Guard" at the origin facing +z, with idle crewmates "A"
// (bare-handed) and "H" (a hammer) far out of its sight
class ImposterTest : public GameWorldTest {
 protected:
  void SetUp() override {
    MakeWorld();
    // Set before the level is loaded, so events sent while loading are recorded as well.
    world_->events().SetObserver([this](const nlohmann::ordered_json& e) { events.push_back(e); });
    // An ASSERT inside PlayTestLevel leaves only that function. This wrapper ends SetUp too, so
    // that Level() isn't called without a level.
    ASSERT_NO_FATAL_FAILURE(PlayTestLevel("ImposterTestLevel"));
    ASSERT_EQ(Level().Imposters.size(), 1u);
  }

  ImposterHandler& Guard() { return *Level().Imposters.front(); }
  CrewmateHandler& Crewmate(const std::string& name) {
    for (auto& crewmate : Level().Crewmates) {
      if (crewmate->name() == name) return *crewmate;
    }
    // Throwing fails the test with the missing name, as a reference can't stand for "not found".
    throw std::runtime_error("no crewmate " + name);
  }
  FieldOfView& Cone() { return *Guard().GetComponentsInChildren<FieldOfView>().front(); }
  // The animator sits on the RootAnim's object, not on the handler's.
  engine::Animator& Anim(ImposterHandler& imposter) {
    return *imposter.RootAnim->GetComponent<engine::Animator>();
  }
  // In degrees, and possibly a whole turn away from the expected value, so checks near the wrap
  // compare through a remainder by 360.
  float Yaw(const engine::Component& c) const { return c.transform().eulerAngles().y; }
  double Now() const { return world_->time().time; }

  // Steps until the predicate holds, at most `seconds` of game time; false if it never did
  template <class F>
  bool StepUntil(F&& done, float seconds) {
    // Sixty steps make a second, so 0.5 s allows 30. The predicate is asked before each step, so
    // one that already holds costs no time.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
      if (done()) return true;
      Step();
    }
    // One last look, because the final step may be the one that made it true.
    return done();
  }
  // Returns copies in the order they arrived, so front() is the first such event and back() the
  // latest.
  std::vector<nlohmann::ordered_json> Events(const std::string& name) const {
    std::vector<nlohmann::ordered_json> found;
    for (const auto& e : events) {
      if (e["event"] == name) found.push_back(e);
    }
    return found;
  }

  engine::GameObject& Wall(const std::string& name, glm::vec3 center, glm::vec3 size) {
    engine::GameObject* wall =
        world_->Instantiate(*world_->resources().Load<engine::Template>("Wall"));
    wall->SetName(name);
    wall->transform().SetPosition(center);
    // The size is applied as a scale. The centre is the middle of the wall, so one 1.2 high stands
    // on the floor with its centre at y = 0.6.
    wall->transform().SetLocalScale(size);
    return *wall;
  }

  // Grows through the whole test. A test that counts per case clears it first.
  std::vector<nlohmann::ordered_json> events;
  // Keeps the scans' log lines off the console
  engine::LogCapture quiet;
};

TEST_F(ImposterTest, ACrewmateSeenTwentyAwayIsStruckAfterSixteenUnitsOfChase) {
  CrewmateHandler& a = Crewmate("A");
  // The crewmate stands 20 away, so the cone must reach further than that.
  Cone().viewRadius = 25.0f;
  a.transform().SetPosition({0.0f, 0.0f, 20.0f});
  // The Move parameter goes up when the chase begins, which makes it the sign that the crewmate
  // was seen.
  ASSERT_TRUE(StepUntil([&] { return Anim(Guard()).GetBool("Move"); }, 0.5f)) << "seen";
  const double seen = Now();
  EXPECT_EQ(Guard().MeshFieldOfView->material(),
            world_->resources().Load<engine::Material>("ConeAlarm"));

  ASSERT_TRUE(StepUntil([&] { return !Events("attack").empty(); }, 3.0f));
  // 16 units at a sixth of a unit per step take 96 steps, or 1.6 s. The window leaves room for the
  // steps around the sighting and the strike.
  EXPECT_GE(Now() - seen, 1.5);
  EXPECT_LE(Now() - seen, 1.8);
  const auto strike = Events("attack").front();
  EXPECT_EQ(strike["attacker"], "Guard");
  EXPECT_EQ(strike["target"], "A");
  // Within range means 4 units. The step that starts there still moves: a gap between 3.83 and 4
  // shrinks by 0.17, leaving between 3.67 and 3.83, which are the two bounds below.
  const float gap = glm::distance(Guard().transform().position(), a.transform().position());
  // The strike begins at the step that starts within range, a sixth of a unit per step
  EXPECT_LE(gap, 4.0f - 1.0f / 6.0f + 1e-3f);
  EXPECT_GT(gap, 4.0f - 2.0f / 6.0f - 1e-3f) << "stops where the strike begins";
  EXPECT_TRUE(Guard().IsBusy);
  EXPECT_FALSE(Anim(Guard()).GetBool("Move"));

  // The strike event marks only the start of the swing. The crewmate goes inactive later, when the
  // blow lands.
  ASSERT_TRUE(StepUntil([&] { return !a.gameObject().activeSelf(); }, 1.0f))
      << "the clip's blow kills the crewmate";
  EXPECT_EQ(a.State, StateCrewmate::UnSelect);
  EXPECT_FALSE(Guard().IsBusy) << "guarding again";
  const auto* calm = world_->resources().Load<engine::Material>("ConeCalm");
  EXPECT_NE(Guard().MeshFieldOfView->material(), calm) << "alarmed a moment longer";
  // The hold time in frames, plus one so that its end has certainly passed.
  Step(static_cast<int>(ImposterHandler::kAlarmHold * 60.0f) + 1);
  EXPECT_EQ(Guard().MeshFieldOfView->material(), calm) << "nothing more in sight";
}

// Two crewmates side by side: the cone stays alarmed from the first sighting to the second blow
TEST_F(ImposterTest, TheConeStaysAlarmedThroughAFightWithSeveralCrewmates) {
  ImposterHandler& guard = Guard();
  CrewmateHandler& a = Crewmate("A");
  CrewmateHandler& h = Crewmate("H");
  h.SetWeapon(Weapon::None);  // bare-handed too, so neither strikes back
  Cone().viewRadius = 25.0f;
  a.transform().SetPosition({1.5f, 0.0f, 14.0f});
  h.transform().SetPosition({-1.5f, 0.0f, 14.0f});
  ASSERT_TRUE(StepUntil([&] { return Anim(guard).GetBool("Move"); }, 0.5f)) << "seen";
  int calmFrames = 0;
  // At most 8 seconds, and done as soon as both crewmates are inactive. The checks after the loop
  // tell which of the two ended it.
  for (int frame = 0; frame < 480 && (a.gameObject().activeSelf() || h.gameObject().activeSelf());
       ++frame) {
    Step();
    // Looked at after every step, so even a single calm frame between the first blow and the
    // second chase is counted.
    if (guard.MeshFieldOfView->material() != guard.matCrewmate) ++calmFrames;
  }
  EXPECT_FALSE(a.gameObject().activeSelf());
  EXPECT_FALSE(h.gameObject().activeSelf()) << "both struck";
  EXPECT_EQ(calmFrames, 0);
}

TEST_F(ImposterTest, GuardingStandsStillOrSweepsToYawAngleTheShortWayAndBack) {
  struct Case {
    const char* name;
    bool isRotation;
    float startYaw;
    // A sweep takes 3 s each way, so the three times are half-way, at the far end and back at the
    // start. From 170 to -170 is 20 degrees by way of 180, hence 180, then 190, then 170.
    float angle;
    // Yaw after 1.5 s, 3 s and 6 s
    float expected[3];
  };
  const Case cases[] = {
      {"still", false, 0.0f, 60.0f, {0.0f, 0.0f, 0.0f}},
      {"sweep to 60", true, 0.0f, 60.0f, {30.0f, 60.0f, 0.0f}},
      {"across 180 the short way", true, 170.0f, -170.0f, {180.0f, 190.0f, 170.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImposterHandler& guard = Guard();
    guard.transform().SetEulerAngles({0.0f, c.startYaw, 0.0f});
    const glm::vec3 post = guard.transform().position();
    guard.IsRotation = c.isRotation;
    guard.Angle = c.angle;
    // Starts guarding afresh from the present yaw, so the yaw, the flag and the angle have to be
    // set before it. The same imposter serves all three cases.
    guard.SetDefault();
    // 90, 180 and 360 frames in total: 1.5 s, 3 s and 6 s.
    const int frames[] = {90, 90, 180};
    for (int i = 0; i < 3; ++i) {
      Step(frames[i]);
      // Folds whole turns away: a yaw of -170 against an expected 190 differs by -360, which
      // counts as 0.
      const float error = std::remainder(Yaw(guard) - c.expected[i], 360.0f);
      EXPECT_NEAR(error, 0.0f, 0.5f) << "check " << i << ", yaw " << Yaw(guard);
    }
    EXPECT_EQ(guard.transform().position(), post);
  }
}

TEST_F(ImposterTest, AStillImposterStaysFacingItsVictimAfterTheStrike) {
  ImposterHandler& guard = Guard();
  CrewmateHandler& a = Crewmate("A");
  // About 5.8 units off and to one side, so the imposter has to turn and take a few steps before
  // it is within 4 units.
  a.transform().SetPosition({3.0f, 0.0f, 5.0f});
  ASSERT_TRUE(StepUntil([&] { return !a.gameObject().activeSelf(); }, 2.0f));
  const glm::quat facing = guard.transform().rotation();
  const glm::vec3 spot = guard.transform().position();
  // Four seconds, enough for a walk back or a turn to show. The comparisons are exact because
  // nothing may touch the transform at all.
  Step(240);
  EXPECT_EQ(guard.transform().rotation(), facing);
  EXPECT_EQ(guard.transform().position(), spot) << "no walk back to the post";
}

TEST_F(ImposterTest, ASweepEndsWhenAChaseBeginsAndResumesFromWhereTheBlowLeftIt) {
  ImposterHandler& guard = Guard();
  CrewmateHandler& a = Crewmate("A");
  guard.IsRotation = true;
  guard.Angle = 90.0f;
  guard.SetDefault();
  // Half a second into the sweep, so the chase interrupts it part of the way.
  Step(30);
  a.transform().SetPosition({-2.0f, 0.0f, 6.0f});
  ASSERT_TRUE(StepUntil([&] { return !a.gameObject().activeSelf(); }, 2.0f));
  const float afterBlow = Yaw(guard);
  // The direction to (-2, 6) is atan2(-2, 6), or -18.4 degrees, which is 341.6 as a positive yaw.
  EXPECT_NEAR(std::remainder(afterBlow - 341.6f, 360.0f), 0.0f, 2.0f) << "faced the victim";
  // The new sweep took its first step in the blow's frame
  Step(89);
  // Adding 360 lifts the goal of 90 to 450, so the mean lies on the short way: (341.6 + 450) / 2 =
  // 395.8, which is a yaw of 35.8.
  EXPECT_NEAR(std::remainder(Yaw(guard) - (afterBlow + 360.0f + 90.0f) / 2.0f, 360.0f), 0.0f, 1.0f)
      << "halfway from there to 90 the short way";
  Step(90);
  EXPECT_NEAR(Yaw(guard), 90.0f, 0.5f);
}

TEST_F(ImposterTest, WhileStrikingSightingsAreIgnoredAndTheNextChaseStartsWhereItStands) {
  ImposterHandler& guard = Guard();
  CrewmateHandler& a = Crewmate("A");
  CrewmateHandler& h = Crewmate("H");
  Cone().viewRadius = 25.0f;
  a.transform().SetPosition({0.0f, 0.0f, 20.0f});
  // IsBusy holds from the start of the strike until the blow, which is the time in which sightings
  // must be dropped.
  ASSERT_TRUE(StepUntil([&] { return guard.IsBusy; }, 2.5f));
  // Far behind, out of the cone: only this report could send the imposter there
  guard.Attack(h);
  EXPECT_FALSE(Anim(guard).GetBool("Move"));
  ASSERT_TRUE(StepUntil([&] { return !guard.IsBusy; }, 1.0f));
  const glm::vec3 spot = guard.transform().position();
  // The strike begins with a gap of between 3.67 and 3.83 units, so the imposter stands at about
  // 20 - 3.75 = 16.25.
  EXPECT_NEAR(spot.z, 16.25f, 0.1f);
  // A second for a remembered sighting to start a chase. H is far behind, so any move towards it
  // would change the position.
  Step(60);
  EXPECT_EQ(guard.transform().position(), spot) << "the ignored sighting started no chase";
  EXPECT_TRUE(h.gameObject().activeSelf());

  h.transform().SetPosition(spot + glm::vec3(0.0f, 0.0f, 10.0f));
  ASSERT_TRUE(StepUntil([&] { return Events("attack").size() == 2; }, 2.0f));
  // The crewmate is 10 units ahead of the spot and the chase stops about 3.75 short of it, so it
  // covers 6.25.
  EXPECT_NEAR(guard.transform().position().z, spot.z + 6.25f, 0.1f) << "from here, not the post";
  EXPECT_EQ(Events("attack").back()["target"], "H");
}

TEST_F(ImposterTest, AnImposterDiesOnceWithTheEffectKindOfTheFirstBlow) {
  struct Case {
    const char* name;
    // A crewmate's name, "Imposter", or empty for a trap
    std::string killer;
    // 1 stands for the hammer's effect and 0 for the other one. Only a crewmate holding the hammer
    // gives 1; no killer at all gives 0.
    int kind;
  };
  const Case cases[] = {
      {"hammer crewmate", "H", 1},
      {"bare-handed crewmate", "A", 0},
      {"trap", "", 0},
      {"another imposter", "Imposter", 0},
  };
  const engine::Template& shipped = *world_->resources().Load<engine::Template>("Imposter");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    // A fresh imposter for each case, since the one before is dead, with its own name so that its
    // event can be told apart.
    engine::GameObject& victim = *world_->Instantiate(shipped);
    victim.SetName(std::string("Victim of ") + c.name);
    ImposterHandler& imposter = *victim.GetComponent<ImposterHandler>();
    BaseCharacter* killer = nullptr;
    if (c.killer == "Imposter") {
      // A second imposter from the same template, so the killer is a character without a
      // crewmate's weapon.
      killer = world_->Instantiate(shipped)->GetComponent<ImposterHandler>();
    } else if (!c.killer.empty()) {
      killer = &Crewmate(c.killer);
    }
    Step();
    // Effects from earlier cases may still be in the world, so the check is on the difference and
    // not on the total.
    const size_t effectsBefore = world_->FindObjectsOfType<CharacterEffectDie>().size();
    imposter.OnHit(killer);
    // The second blow comes from the hammer. If it counted, the cases of kind 0 would gain another
    // effect, of the wrong kind.
    imposter.OnHit(&Crewmate("H"));
    const auto effects = world_->FindObjectsOfType<CharacterEffectDie>();
    ASSERT_EQ(effects.size(), effectsBefore + 1) << "one effect however often it is struck";
    const bool hammer = dynamic_cast<DieHammer*>(effects.back()) != nullptr;
    EXPECT_EQ(hammer, c.kind == 1) << "the killer's weapon picks the effect";
    // The effect hangs beside the victim, not below it: the victim is switched off, and a child
    // would go dark with it.
    EXPECT_EQ(effects.back()->transform().parent(), victim.transform().parent());
    EXPECT_TRUE(imposter.IsDie);
    EXPECT_FALSE(victim.activeSelf());
    const auto died = Events("imposter_died");
    ASSERT_EQ(died.size(), 1u);
    EXPECT_EQ(died.front()["name"], victim.name());
    EXPECT_EQ(died.front()["kind"], c.kind);
    // Asks the rule directly with the same killer, null for the trap, so that the event and the
    // function can't disagree.
    EXPECT_EQ(static_cast<int>(ImposterHandler::DeathEffectKind(killer)), c.kind);
    // Another second, in which neither the dead imposter nor the second blow may send the event
    // again.
    Step(60);
    EXPECT_EQ(Events("imposter_died").size(), 1u);
  }
}

TEST_F(ImposterTest, TwoCrewmatesBlowsFromBehindKillItOnce) {
  ImposterHandler& guard = Guard();
  CrewmateHandler& a = Crewmate("A");
  CrewmateHandler& h = Crewmate("H");
  // Both now hold hammers, so the effect kind is 1 whichever blow lands first.
  a.SetWeapon(Weapon::Hammer);
  for (auto [crewmate, x] : {std::pair{&a, -1.0f}, std::pair{&h, 1.0f}}) {
    // The imposter faces +z, so two units behind it they are out of its cone but within striking
    // range.
    crewmate->transform().SetPosition({x, 0.0f, -2.0f});
    // Turns them to face the imposter, as their own sight looks ahead.
    crewmate->transform().LookAt(guard.transform().position());
  }
  ASSERT_TRUE(StepUntil([&] { return guard.IsDie; }, 1.0f));
  // Lets the other swing finish as well, in case it was still under way when the first one killed.
  Step(60);
  std::vector<std::string> attackers;
  for (const auto& e : Events("attack")) {
    EXPECT_EQ(e["target"], "Guard");
    attackers.push_back(e["attacker"]);
  }
  // Which of the two strikes first doesn't matter here, so the names are sorted before they are
  // compared.
  std::sort(attackers.begin(), attackers.end());
  EXPECT_EQ(attackers, (std::vector<std::string>{"A", "H"})) << "both struck";
  const auto died = Events("imposter_died");
  ASSERT_EQ(died.size(), 1u);
  EXPECT_EQ(died.front()["kind"], 1);
  EXPECT_TRUE(a.gameObject().activeSelf()) << "the dead imposter struck no one";
  EXPECT_TRUE(h.gameObject().activeSelf());
}

TEST_F(ImposterTest, TheAnimationBridgeWritesTheParametersAndTheBlowEndsTheStrike) {
  ImposterHandler& guard = Guard();
  RootAnimImposter& root = *guard.RootAnim;
  engine::Animator& anim = Anim(guard);
  EXPECT_EQ(root.Handler.get(), &guard);
  struct Case {
    const char* name;
    // A plain function pointer is enough since the lambdas capture nothing. The character is used
    // by the attack case alone.
    void (*call)(RootAnimImposter&, BaseCharacter&);
    bool move;
    bool die;
    const char* state;
  };
  // The cases run in this order on one animator, each starting from the state the last one left.
  // The default call clears both parameters, yet the state stays Die, so clearing them doesn't
  // bring the imposter back.
  const Case cases[] = {
      {"run", [](RootAnimImposter& r, BaseCharacter&) { r.SetRun(); }, true, false, "Run"},
      {"attack", [](RootAnimImposter& r, BaseCharacter& t) { r.SetAttack(t); }, false, false,
       "Attack"},
      {"idle", [](RootAnimImposter& r, BaseCharacter&) { r.SetIdle(Weapon::None); }, false, false,
       "Idle"},
      {"die", [](RootAnimImposter& r, BaseCharacter&) { r.SetDie(Weapon::None); }, false, true,
       "Die"},
      {"default", [](RootAnimImposter& r, BaseCharacter&) { r.SetDefault(); }, false, false, "Die"},
  };
  Dummy& dummy = world_->CreateGameObject("Dummy").AddComponent<Dummy>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.call(root, dummy);
    // Advancing by no time lets the animator act on the new parameters without moving the clip on,
    // so no clip event can come in between.
    anim.Advance(0.0f);
    EXPECT_EQ(anim.GetBool("Move"), c.move);
    EXPECT_EQ(anim.GetBool("Die"), c.die);
    EXPECT_EQ(anim.CurrentStateName(), c.state);
  }
  // Only one of the five calls is an attack, so exactly one event may have been sent.
  const auto attack = Events("attack");
  ASSERT_EQ(attack.size(), 1u);
  EXPECT_EQ(attack.front()["attacker"], "Guard");
  EXPECT_EQ(attack.front()["target"], "Dummy");

  // Set by hand because SetAttack was called on the bridge and not through the handler, which
  // would be busy during a strike.
  guard.IsBusy = true;
  // Sends by hand the message that the attack clip gives at its blow. The target set in the attack
  // case is still held, although idle, die and default were called since.
  root.gameObject().SendMessage("EventAttack");
  EXPECT_EQ(dummy.hitBy, std::vector<BaseCharacter*>{&guard});
  EXPECT_FALSE(guard.IsBusy) << "back to guarding";
  // The first blow let go of the target, so this one has nobody left to hit.
  root.gameObject().SendMessage("EventAttack");
  EXPECT_EQ(dummy.hitBy.size(), 1u) << "a second blow event strikes nobody";

  // A new capture starts empty, so the line found below must come from the message sent after it.
  engine::LogCapture log;
  root.gameObject().SendMessage("OnHit");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Set Die"));
}

TEST_F(ImposterTest, TheShippedAttackClipLandsItsBlowOnce) {
  ImposterHandler& guard = Guard();
  engine::Animator& anim = Anim(guard);
  Dummy& dummy = world_->CreateGameObject("Dummy").AddComponent<Dummy>();
  // Puts the handler in the state it has during a strike, so that the blow has something to clear.
  guard.IsBusy = true;
  guard.RootAnim->SetAttack(dummy);
  // A third of a second in, the swing is under way but short of its blow. The next 20 steps, up to
  // two thirds, carry it past.
  Step(20);
  EXPECT_EQ(anim.CurrentStateName(), "Attack");
  EXPECT_TRUE(dummy.hitBy.empty()) << "not before the blow";
  Step(20);
  EXPECT_EQ(dummy.hitBy, std::vector<BaseCharacter*>{&guard});
  EXPECT_FALSE(guard.IsBusy);
  // A further second takes the animator out of the attack state. The count staying at 1 shows that
  // the clip didn't strike again on the way.
  Step(60);
  EXPECT_EQ(anim.CurrentStateName(), "Idle");
  EXPECT_EQ(dummy.hitBy.size(), 1u);
}

TEST_F(ImposterTest, TheShippedTemplateSeesACrewmateThroughItsConeButNotBehindAWall) {
  // The capture is a member of the fixture, so it was already listening while SetUp loaded the
  // level.
  EXPECT_EQ(quiet.Count(engine::LogLevel::Warning) + quiet.Count(engine::LogLevel::Error), 0)
      << "the template and its level load cleanly";
  ImposterHandler& guard = Guard();
  EXPECT_EQ(guard.gameObject().tag(), Tags::Imposter);
  EXPECT_EQ(guard.gameObject().layer(), static_cast<int>(Layer::Enemy));
  ASSERT_TRUE(guard.Body);
  EXPECT_TRUE(guard.Body->isKinematic());
  EXPECT_NE(guard.GetComponent<engine::CapsuleCollider>(), nullptr);
  FieldOfView& cone = Cone();
  // The cone finds its owner by looking up through its parents, so it has to stay below the
  // imposter in the template.
  EXPECT_EQ(cone.GetComponentInParent<BaseCharacter>(), &guard);
  EXPECT_EQ(cone.targetMask, LayerMask(Layer::ColliderPlayer));
  EXPECT_EQ(cone.obstacleMask, LayerMask(Layer::Wall));
  ASSERT_TRUE(guard.MeshFieldOfView);
  // Compares the mesh itself, not its shape: both must use the same object, or a fan rebuilt by
  // the cone wouldn't show on screen.
  EXPECT_EQ(guard.MeshFieldOfView->gameObject().GetComponent<engine::MeshFilter>()->mesh(),
            cone.viewMesh)
      << "the renderer draws the cone's fan";
  const engine::Material* calm = guard.MeshFieldOfView->material();
  ASSERT_NE(calm, nullptr);
  EXPECT_TRUE(calm->transparent);
  EXPECT_EQ(calm, guard.matImposter);
  ASSERT_NE(guard.matCrewmate, nullptr);
  // If the two materials were the same, the checks for calm and alarm below would prove nothing.
  EXPECT_NE(guard.matCrewmate, calm);

  CrewmateHandler& a = Crewmate("A");
  // Covers x from -2 to 2 and z from 2.75 to 3.25, straight across the line from the imposter to a
  // crewmate at z = 6.
  Wall("Bulkhead", {0.0f, 0.6f, 3.0f}, {4.0f, 1.2f, 0.5f});
  a.transform().SetPosition({0.0f, 0.0f, 6.0f});
  engine::LogCapture log;
  Step(30);
  // Shows that the scan did reach for the crewmate and was stopped by this wall, and not that it
  // merely failed to look.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Hit info: Bulkhead"));
  EXPECT_FALSE(Anim(guard).GetBool("Move"));
  EXPECT_EQ(guard.transform().position(), glm::vec3(0.0f)) << "no chase behind a wall";
  EXPECT_EQ(guard.MeshFieldOfView->material(), calm);

  // The line from the origin to here is at x = 2.25 where it meets the wall's near side and at
  // 2.66 on the far side, so it clears the end at x = 2.
  a.transform().SetPosition({4.5f, 0.0f, 5.5f});
  Step(15);
  EXPECT_TRUE(Anim(guard).GetBool("Move")) << "seen past the wall's end";
  EXPECT_EQ(guard.MeshFieldOfView->material(), guard.matCrewmate);
}

TEST_F(ImposterTest, TheTemplatesBodyEntersTriggerVolumes) {
  ImposterHandler& guard = Guard();
  auto& zone = world_->CreateGameObject("Zone");
  zone.transform().SetPosition({0.0f, 0.5f, -10.0f});
  auto& box = zone.AddComponent<engine::BoxCollider>();
  // A trigger reports what enters it without pushing it away, and the probe on the same object
  // receives the call.
  box.SetIsTrigger(true);
  box.SetSize({2.0f, 1.0f, 2.0f});
  auto& probe = zone.AddComponent<TriggerProbe>();
  // The imposter is still ten units off, so an entry now would be a false one.
  Step(3);
  EXPECT_TRUE(probe.entered.empty());
  // Placed inside the zone in one go, without crossing its edge. The entry must still be noticed
  // in the steps that follow.
  guard.transform().SetPosition({0.0f, 0.0f, -10.0f});
  Step(6);
  // Compares the whole list, so the body must enter exactly once and with the imposter's tag.
  EXPECT_EQ(probe.entered, std::vector<std::string>{std::string(Tags::Imposter)});
}

}  // namespace
