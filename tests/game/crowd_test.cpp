/*
 * Drives the crowd marker with joystick input and checks how recruited crewmates follow, drop out,
 * fight, die and finish. Input goes from the joystick to the marker, whose ActionMovement then
 * reaches each follower; the tests read the outcome from the crewmates, the level's count and the
 * recorded events. Time is counted in frames of a sixtieth of a second, so the frame numbers below
 * stand for exact delays. Each test starts from a freshly loaded level with play already switched
 * on.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "actors/field_of_view/field_of_view.h"
#include "actors/game_manager.h"
#include "actors/level_controller.h"
#include "actors/root_anim_crewmate.h"
#include "engine/anim/animator.h"
#include "engine/base/message_broker.h"
#include "engine/ui/virtual_joystick.h"
#include "game/game_controller.h"
#include "game_world.h"
#include "ui/ui_manager.h"
#include "vocabulary/collision_tags.h"

namespace {

// The shipped crowd marker and crewmates in a small test level, played through the real
// joystick and physics
class CrowdTest : public GameWorldTest {
 protected:
  // The observer is attached before the level loads, so no event is missed, and the joystick is
  // fetched last because it comes with the loaded scene. ASSERT_NO_FATAL_FAILURE is needed since a
  // fatal failure inside the helper would otherwise return only from the helper.
  void SetUp() override {
    MakeWorld();
    world_->events().SetObserver([this](const nlohmann::ordered_json& e) { events.push_back(e); });
    ASSERT_NO_FATAL_FAILURE(PlayTestLevel("TestLevel"));
    world_->messages().Publish(StateScene::GamePlay);
    joystick = engine::VirtualJoystick::GetJoystick(*world_, "Movement");
    ASSERT_NE(joystick, nullptr);
  }

  CrowdController& Crowd() { return *Level().CrowdController; }
  CrewmateHandler& Crewmate(const std::string& name) {
    for (auto& crewmate : Level().Crewmates) {
      if (crewmate->name() == name) return *crewmate;
    }
    // A reference cannot be empty, so an unknown name throws, which GoogleTest reports as a
    // failure of the test.
    throw std::runtime_error("no crewmate " + name);
  }

  // Holds the joystick at a deflection, reporting a drag every frame as the keys do
  void Hold(glm::vec2 axes, float seconds) {
    // Pressed only when not yet held, so several calls in a row continue one touch until Release.
    if (!joystick->IsHeld()) joystick->PointerDown({0, 0});
    // The half rounds to the nearest frame: 0.8 s gives 48 frames, and 1/60 s gives 1 even if the
    // product comes out just below 1 and would be cut to 0.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f + 0.5f); ++frame) {
      // Offsets are scaled by the radius, so a deflection of 1 reaches the rim. The y axis is
      // flipped: {0, 1} is sent as minus one radius.
      joystick->Drag({axes.x * joystick->ScreenRadius(), -axes.y * joystick->ScreenRadius()});
      Step();
    }
  }
  void Release() {
    joystick->PointerUp();
    Step();
  }
  // Joins the crowd directly, without steering the marker into the crewmate.
  void Recruit(CrewmateHandler& crewmate) { crewmate.SetFollowCrowd(Crowd()); }
  int CountOf(const std::string& event) {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](const auto& e) { return e["event"] == event; }));
  }

  engine::VirtualJoystick* joystick = nullptr;
  std::vector<nlohmann::ordered_json> events;
};

TEST_F(CrowdTest, TheMarkerMovesAtTheDeflectionTimesItsSpeed) {
  // Deflection and the distance expected after one second: at a speed of 10, half a deflection
  // gives 0.5 * 10 * 1 = 5. The tolerance of 0.35 is about two frames of travel at full speed, 10
  // / 60 = 0.17 each.
  const std::pair<float, float> cases[] = {{1.0f, 10.0f}, {0.5f, 5.0f}};
  for (auto [deflection, distance] : cases) {
    const glm::vec3 start = Crowd().transform().position();
    Hold({deflection, 0.0f}, 1.0f);
    const glm::vec3 moved = Crowd().transform().position() - start;
    EXPECT_NEAR(moved.x, distance, 0.35f) << "deflection " << deflection;
    EXPECT_NEAR(moved.z, 0.0f, 0.05f);
    Release();
    EXPECT_FLOAT_EQ(glm::length(Crowd().Body->velocity()), 0.0f) << "a release stops the marker";
  }
}

TEST_F(CrowdTest, TouchingAnIdleCrewmateRecruitsItOnce) {
  // 48 frames at full deflection, about 8 units, carry the marker into crewmate A. The stick stays
  // held, which the last check relies on.
  Hold({0.0f, 1.0f}, 0.8f);
  CrewmateHandler& a = Crewmate("A");
  ASSERT_EQ(a.State, StateCrewmate::Select);
  EXPECT_EQ(Level().TotalCrewmateSelect, 1);
  EXPECT_EQ(UIManager::Instance()->BarRoom->txtCrewmate->text, "x1");
  EXPECT_EQ(a.Crowd.get(), &Crowd());
  // A direct second call on a crewmate that already follows must change neither the count nor the
  // events.
  Recruit(a);
  EXPECT_EQ(Level().TotalCrewmateSelect, 1) << "a follower joins only once";
  EXPECT_EQ(CountOf("crewmate_joined"), 1);
  EXPECT_TRUE(a.RootAnim->AnimController->GetBool("Move")) << "recruited while the player steers";
}

TEST_F(CrowdTest, FollowersRunAtTheirDistanceTimesSpeedTimesOnePointTwo) {
  CrewmateHandler& a = Crewmate("A");
  Recruit(a);
  // Distance and expected speed: 0.5 * 10 * 1.2 = 6. At 5 the same product would be 60, yet 12 is
  // expected, so distance counts for no more than 1.
  const std::pair<float, float> cases[] = {{0.5f, 6.0f}, {5.0f, 12.0f}};
  for (auto [distance, speed] : cases) {
    a.transform().SetPosition(Crowd().transform().position() + glm::vec3(distance, 0, 0));
    // Invoked by hand with no frame in between, so physics cannot alter the distance before the
    // speed is read.
    Crowd().ActionMovement.Invoke({0, 0, 0});
    EXPECT_NEAR(glm::length(a.Body->velocity()), speed, 1e-3f) << "at " << distance;
  }
}

TEST_F(CrowdTest, FollowersCrowdingTheMarkerDoNotPushIt) {
  for (const char* name : {"A", "B", "C"}) {
    CrewmateHandler& crewmate = Crewmate(name);
    Recruit(crewmate);
    // All three land on the same spot 0.6 units from the marker, so the bodies crowd one another
    // as well as the marker.
    crewmate.transform().SetPosition(Crowd().transform().position() + glm::vec3(0, 0, 0.6f));
  }
  const glm::vec3 start = Crowd().transform().position();
  // Sixty drags of zero deflection: the marker gets input but no speed, so any shift would come
  // from being pushed.
  Hold({0.0f, 0.0f}, 1.0f);
  EXPECT_LT(glm::length(Crowd().transform().position() - start), 0.01f);
}

TEST_F(CrowdTest, AFollowerFarBehindDropsOutAndTheLastOneLosesTheLevel) {
  CrewmateHandler& a = Crewmate("A");
  CrewmateHandler& b = Crewmate("B");
  Recruit(a);
  Recruit(b);
  ASSERT_EQ(Level().TotalCrewmateSelect, 2);
  // 31 units is beyond the reach of the crowd. The distance is judged when a drag arrives, so one
  // frame with a slight deflection is enough to drop B, while A stays near.
  b.transform().SetPosition(Crowd().transform().position() + glm::vec3(31, 0, 0));
  Hold({0.0f, 0.1f}, 1.0f / 60.0f);
  EXPECT_EQ(b.State, StateCrewmate::UnSelect);
  EXPECT_EQ(Level().TotalCrewmateSelect, 1);
  EXPECT_TRUE(joystick->enabled());

  // Placed on another side of the marker this time. With A gone the count reaches 0, which loses
  // the level.
  a.transform().SetPosition(Crowd().transform().position() + glm::vec3(0, 0, -31));
  Hold({0.0f, 0.1f}, 1.0f / 60.0f);
  EXPECT_EQ(Level().TotalCrewmateSelect, 0);
  EXPECT_FALSE(joystick->enabled()) << "losing the last follower disables the joystick";
  EXPECT_TRUE(UIManager::Instance()->PanelLose->gameObject().activeSelf());
  EXPECT_EQ(CountOf("crewmate_left"), 2);
}

TEST_F(CrowdTest, WhileAMiniGameIsOpenDragsDoNothingButAReleaseStillStops) {
  CrewmateHandler& a = Crewmate("A");
  Recruit(a);
  Hold({1.0f, 0.0f}, 0.1f);
  world_->messages().Publish(TypeGamePlay::Object);
  // Copied after the mini game has opened, so the comparison below shows the effect of the drag
  // alone.
  const glm::vec3 velocity = Crowd().Body->velocity();
  // At 40 units a drag that got through would drop A, just as it would turn the marker to a new
  // direction. Both are checked unchanged.
  a.transform().SetPosition(Crowd().transform().position() + glm::vec3(40, 0, 0));
  joystick->Drag({0, -joystick->ScreenRadius()});
  EXPECT_EQ(Crowd().Body->velocity(), velocity);
  EXPECT_EQ(a.State, StateCrewmate::Select) << "the drag did not reach the followers";
  // The release must still get through, or the marker would slide on and A keep its running
  // animation during the mini game.
  Release();
  EXPECT_FLOAT_EQ(glm::length(Crowd().Body->velocity()), 0.0f);
  EXPECT_FALSE(a.RootAnim->AnimController->GetBool("Move"));
}

TEST_F(CrowdTest, AStruckCrewmateDiesOnceAndLeavesTheCrowd) {
  CrewmateHandler& a = Crewmate("A");
  CrewmateHandler& b = Crewmate("B");
  Recruit(a);
  Recruit(b);
  a.OnHit(nullptr);
  EXPECT_FALSE(a.gameObject().activeSelf());
  EXPECT_EQ(a.State, StateCrewmate::UnSelect);
  EXPECT_EQ(Level().TotalCrewmateSelect, 1);
  // The second blow has an attacker while the first had none, and it must still not count as
  // another death.
  a.OnHit(&b);
  EXPECT_EQ(CountOf("crewmate_died"), 1) << "a second blow on the dead crewmate strikes nothing";
  // Two recruits had registered on the marker's action. Only B is left, so the dead crewmate no
  // longer hears drags.
  EXPECT_EQ(Crowd().ActionMovement.size(), 1u);
}

TEST_F(CrowdTest, TheWeaponSetsDamageViewRadiusAndTheModelShown) {
  CrewmateHandler& b = Crewmate("B");
  // The knife's number, 4, is its place both in the weapon table and in the crewmate's list of
  // models.
  const WeaponData& knife = GameManager::Instance()->WeaponConfig->Weapons[4];
  EXPECT_EQ(b.Weapon, Weapon::Knife);
  EXPECT_FLOAT_EQ(b.FieldOfView->viewRadius, knife.Range);
  EXPECT_FLOAT_EQ(b.Damage, knife.Damage);
  // Entry 0 is left out of the check; of the others just the held weapon may be active.
  for (size_t k = 1; k < b.Weapons.size(); ++k) {
    EXPECT_EQ(b.Weapons[k]->activeSelf(), k == 4) << "weapon model " << k;
  }
  b.SetWeapon(Weapon::Katana);
  EXPECT_TRUE(b.Weapons[3]->activeSelf());
  EXPECT_FALSE(b.Weapons[4]->activeSelf());
}

TEST_F(CrowdTest, AnAttackHoldsTheCrewmateUntilItsEndEventOrTwoSeconds) {
  CrewmateHandler& a = Crewmate("A");
  CrewmateHandler& b = Crewmate("B");
  Recruit(a);
  a.SetWeapon(Weapon::Katana);
  a.Attack(b);
  EXPECT_TRUE(a.IsBusy);
  EXPECT_TRUE(a.Body->isKinematic());
  auto& animator = *a.RootAnim->AnimController;
  EXPECT_TRUE(animator.GetBool("Attack"));
  // A tenth of the katana's number: 3 / 10 = 0.3.
  EXPECT_FLOAT_EQ(animator.GetFloat("value_weapon"), 0.3f);
  // 50 frames are 0.83 s, well short of the two-second timeout, so only the clip's event can have
  // ended the attack.
  Step(50);
  EXPECT_FALSE(a.IsBusy) << "the clip's end event released it";
  EXPECT_FALSE(a.Body->isKinematic());
  EXPECT_FALSE(b.gameObject().activeSelf()) << "the blow landed";

  // Without the clip the timeout releases it, even at a time scale of 0
  CrewmateHandler& c = Crewmate("C");
  c.Attack(a);
  // With the animator off no end event can arrive, which leaves the timeout as the only way out.
  c.RootAnim->AnimController->SetEnabled(false);
  world_->time().timeScale = 0.0f;
  // 119 frames are 1.98 s and the two more make 2.02 s, so the release is pinned to two seconds of
  // unscaled time.
  Step(119);
  EXPECT_TRUE(c.IsBusy);
  Step(2);
  EXPECT_FALSE(c.IsBusy);
  EXPECT_FALSE(c.RootAnim->AnimController->GetBool("Attack"));
}

TEST_F(CrowdTest, AnEarlierTimeoutCannotEndALaterAttack) {
  CrewmateHandler& a = Crewmate("A");
  CrewmateHandler& c = Crewmate("C");
  a.RootAnim->AnimController->SetEnabled(false);
  a.Attack(c);
  // Counted in frames, the first timer is due at 120. The attack is ended by hand at 60 and a
  // second one starts, due at 180. The checks at 130 and 190 lie just after each of the two.
  Step(60);
  a.RootAnim->EventEndAttack();
  a.Attack(c);
  Step(70);
  EXPECT_TRUE(a.IsBusy) << "the first attack's timer fired during the second attack";
  Step(60);
  EXPECT_FALSE(a.IsBusy) << "the second attack's own timer";
}

TEST_F(CrowdTest, FinishingWalksInAndLeavesTheCrowdWithoutARecount) {
  CrewmateHandler& a = Crewmate("A");
  CrewmateHandler& b = Crewmate("B");
  Recruit(a);
  Recruit(b);
  engine::GameObject& ship = world_->CreateGameObject("Ship");
  // Three units from where A stands. The walk must end between frame 30 and frame 40, as the two
  // checks of the callback show.
  ship.transform().SetPosition(a.transform().position() + glm::vec3(0, 0, 3));
  int finished = 0;
  a.Finish(ship.transform(), [&] { ++finished; });
  Step(30);
  EXPECT_EQ(finished, 0);
  Step(10);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(a.State, StateCrewmate::Complete);
  EXPECT_FALSE(a.gameObject().activeSelf());
  EXPECT_EQ(Level().TotalCrewmateSelect, 2) << "finishing does not recount";
  // B still follows, so one finished crewmate does not complete the level.
  EXPECT_FALSE(Level().CheckAllCrewmateComplete());

  // A later drag far from the ship must not recount the finished crewmate out of it
  Crowd().transform().SetPosition({0, 0, -100});
  // B is kept one unit from the moved marker so that it stays a follower, while A is left about
  // 100 units behind and would be dropped if it still listened.
  b.transform().SetPosition({0, 0, -101});
  Hold({0.0f, 0.5f}, 1.0f / 60.0f);
  EXPECT_EQ(a.State, StateCrewmate::Complete);
  // B has some 100 units to go and is still done within 40 frames, so the walk does not take
  // longer for a greater distance. The empty callback must be accepted too.
  b.Finish(ship.transform(), {});
  Step(40);
  EXPECT_TRUE(Level().CheckAllCrewmateComplete());
}

TEST_F(CrowdTest, ANewLevelsMarkerIsTheOnlyOneOnTheJoystick) {
  // A Ref turns false once its object is destroyed, so it can be asked after the old level has
  // gone, unlike a plain reference.
  engine::Ref<CrowdController> old = &Crowd();
  GameController::Instance()->LoadLevel();
  EXPECT_FALSE(old);
  // A second handler here would mean that the old marker had left its own behind on the joystick,
  // which outlives the level.
  EXPECT_EQ(joystick->OnDrag.size(), 1u);
  EXPECT_EQ(joystick->OnPointerDown.size(), 2u) << "the game controller's and the new marker's";
}

}  // namespace
