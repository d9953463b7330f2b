// Tests for weapon pickups: who takes a pickup through the physics trigger and what taking it
// changes, the shipped pickup templates and their icons, and the crewmate's pickup collider.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "actors/field_of_view/field_of_view.h"
#include "actors/game_manager.h"
#include "actors/level_controller.h"
#include "actors/root_anim_crewmate.h"
#include "actors/weapon_item.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/base/message_broker.h"
#include "engine/physics/collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/template.h"
#include "engine/ui/virtual_joystick.h"
#include "game/game_controller.h"
#include "game_world.h"
#include "vocabulary/collision_tags.h"

namespace {

// Indexed by the numeric value of Weapon, so the order must follow the enum: Katana is 3 and
// ShotGun is 5. Entry 0 stands for no weapon and has no template to load.
const char* const kPickups[] = {nullptr,         "Pickup_Hammer", "Pickup_Bazooka",
                                "Pickup_Katana", "Pickup_Knife",  "Pickup_ShotGun"};

// The game scene with a small level of shipped crewmates and pickups, played in real physics
class WeaponPickupTest : public GameWorldTest {
 protected:
  // The observer is set before the level is played, so events from the loading are recorded too.
  // GamePlay is published last, once the level exists, and a level that fails to load ends the
  // set-up before that.
  void SetUp() override {
    MakeWorld();
    world_->events().SetObserver([this](const nlohmann::ordered_json& e) { events.push_back(e); });
    ASSERT_NO_FATAL_FAILURE(PlayTestLevel("PickupLevel"));
    world_->messages().Publish(StateScene::GamePlay);
  }

  engine::Transform& LevelRoot() { return Level().transform(); }
  // The result of Find is used unchecked, so the name must be that of a direct child of the level
  // with a CrewmateHandler on it.
  CrewmateHandler& Crewmate(const std::string& name) {
    return *LevelRoot().Find(name)->gameObject()->GetComponent<CrewmateHandler>();
  }
  // The component sits on the child called Item and not on the named root, which is also why
  // SpawnPickup moves the root but returns the child.
  WeaponItem& Pickup(const std::string& name) {
    return *LevelRoot().Find(name + "/Item")->gameObject()->GetComponent<WeaponItem>();
  }
  // weapon must not be None, whose entry in kPickups is null.
  WeaponItem& SpawnPickup(Weapon weapon, glm::vec3 position) {
    engine::GameObject* root = world_->Instantiate(
        *world_->resources().Load<engine::Template>(kPickups[static_cast<int>(weapon)]),
        &LevelRoot());
    root->transform().SetPosition(position);
    return *root->transform().Find("Item")->gameObject()->GetComponent<WeaponItem>();
  }
  CrewmateHandler& SpawnCrewmate(glm::vec3 position) {
    engine::GameObject* crewmate = world_->Instantiate(
        *world_->resources().Load<engine::Template>("Crewmate_Cam"), &LevelRoot());
    crewmate->transform().SetPosition(position);
    return *crewmate->GetComponent<CrewmateHandler>();
  }
  // Puts the crewmate right on the pickup and lets a physics step report the contact
  void StandOn(CrewmateHandler& crewmate, const WeaponItem& item) {
    crewmate.transform().SetPosition(item.transform().position());
    Step(2);
  }
  // Returns a reference into the config itself, so ExpectHolds can compare addresses.
  const WeaponData& DataOf(Weapon weapon) {
    return GameManager::Instance()->WeaponConfig->Weapons[static_cast<size_t>(weapon)];
  }
  float WeaponValue(CrewmateHandler& crewmate) {
    return crewmate.RootAnim->AnimController->GetFloat(RootAnimCrewmate::PARAM_ANIM_VALUE);
  }
  int CountOf(const std::string& event) {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](const auto& e) { return e["event"] == event; }));
  }
  // Checks all that taking a weapon changes: the weapon, its data, damage, view radius and hand
  // model. Data has to point at the config entry itself, so an equal copy would fail. It also
  // works for None, which reads entry 0.
  void ExpectHolds(CrewmateHandler& crewmate, Weapon weapon) {
    const WeaponData& data = DataOf(weapon);
    EXPECT_EQ(crewmate.Weapon, weapon);
    EXPECT_EQ(crewmate.Data, &data);
    EXPECT_FLOAT_EQ(crewmate.Damage, data.Damage);
    EXPECT_FLOAT_EQ(crewmate.FieldOfView->viewRadius, data.Range);
    // Entry 0 is skipped because None has no hand model. For an unarmed crewmate k never equals 0,
    // so every model is expected to be hidden.
    for (size_t k = 1; k < crewmate.Weapons.size(); ++k) {
      EXPECT_EQ(crewmate.Weapons[k]->activeSelf(), k == static_cast<size_t>(weapon))
          << "hand model " << k;
    }
  }

  // Kept in order of arrival, so back() is the newest event.
  std::vector<nlohmann::ordered_json> events;
};

TEST_F(WeaponPickupTest, ACrewmateWalkingIntoAPickupTakesItsWeapon) {
  CrewmateHandler& bare = Crewmate("Bare");
  WeaponItem& katana = Pickup("Katana");
  ASSERT_EQ(bare.Weapon, Weapon::None);
  // The limit of 120 frames lets a pickup that is never taken fail the checks below instead of
  // looping forever.
  int frames = 0;
  // Walks by its own body's velocity towards the pickup four units ahead
  while (bare.Weapon == Weapon::None && frames < 120) {
    // Set anew on each frame so that the crewmate keeps its speed. Four units at speed 4 take
    // about a second, less the size of the colliders.
    bare.Body->SetVelocity({0.0f, 0.0f, 4.0f});
    Step();
    ++frames;
  }
  // A lower bound as well: a weapon handed over in the first frames would mean that distance
  // played no part.
  EXPECT_GT(frames, 10) << "taken before the crewmate got there";
  ExpectHolds(bare, Weapon::Katana);
  EXPECT_FLOAT_EQ(WeaponValue(bare), 0.3f) << "the katana's own idle and run clips";
  EXPECT_TRUE(katana.IsUsed);
  EXPECT_FALSE(katana.gameObject().activeSelf());
  EXPECT_EQ(CountOf("weapon_picked"), 1);
  EXPECT_EQ(events.back()["name"], "Bare");
  EXPECT_EQ(events.back()["weapon"], 3);

  // The burst lives on after its pickup vanished
  Step(5);
  ASSERT_TRUE(katana.effPick);
  // activeInHierarchy would be false if the burst hung under the pickup, which has just been
  // switched off.
  EXPECT_TRUE(katana.effPick->gameObject().activeInHierarchy());
  EXPECT_TRUE(katana.effPick->isPlaying());
  EXPECT_GT(katana.effPick->particleCount(), 0);
}

TEST_F(WeaponPickupTest, EveryWeaponSetsWhatItsConfigEntrySays) {
  for (int w = 1; w <= 5; ++w) {
    const auto weapon = static_cast<Weapon>(w);
    // The spots are 6 units apart along x, from 26 for the hammer to 50 for the shotgun, and each
    // crewmate starts 4 units short of its pickup, so no pair touches another.
    const glm::vec3 spot(20.0f + 6.0f * w, 0.0f, 20.0f);
    CrewmateHandler& crewmate = SpawnCrewmate(spot + glm::vec3(0, 0, -4));
    WeaponItem& item = SpawnPickup(weapon, spot);
    Step();
    // Shows that the weapon comes from standing on the pickup and not from spawning near it.
    ASSERT_EQ(crewmate.Weapon, Weapon::None);
    StandOn(crewmate, item);
    ExpectHolds(crewmate, weapon);
    // The animation value is a tenth of the weapon number, for example 0.4 for the knife.
    EXPECT_FLOAT_EQ(WeaponValue(crewmate), 0.1f * w) << "weapon " << w;
    EXPECT_TRUE(item.IsUsed) << "weapon " << w;
  }
}

TEST_F(WeaponPickupTest, AnArmedCrewmateLeavesThePickupAndKeepsItsWeapon) {
  CrewmateHandler& armed = Crewmate("Armed");
  WeaponItem& katana = Pickup("Katana");
  StandOn(armed, katana);
  // The full check, and not just the weapon, catches a pickup that left the knife in hand but
  // changed damage, range or model.
  ExpectHolds(armed, Weapon::Knife);
  EXPECT_FALSE(katana.IsUsed);
  EXPECT_TRUE(katana.gameObject().activeSelf());
  EXPECT_EQ(CountOf("weapon_picked"), 0);
}

TEST_F(WeaponPickupTest, OnlyTheFirstUnarmedCrewmateGetsTheWeapon) {
  CrewmateHandler& bare = Crewmate("Bare");
  CrewmateHandler& second = Crewmate("Second");
  WeaponItem& katana = Pickup("Katana");
  StandOn(bare, katana);
  StandOn(second, katana);
  EXPECT_EQ(bare.Weapon, Weapon::Katana);
  // The late crewmate must be untouched in every respect, so its data is compared with the entry
  // for None.
  ExpectHolds(second, Weapon::None);

  // Two arriving in the same step: the pickup is used up by the first contact delivered
  WeaponItem& hammer = SpawnPickup(Weapon::Hammer, {0, 0, 20});
  Step();
  second.transform().SetPosition({0, 0, 20});
  // Both crewmates are put on the hammer before any step runs, so the physics meets both contacts
  // together. Which of them wins is left open.
  CrewmateHandler& third = SpawnCrewmate({0, 0, 20});
  Step(2);
  // Comparing two truth values for inequality is an exclusive or: it fails if both are armed and
  // also if neither is.
  EXPECT_NE(second.Weapon == Weapon::Hammer, third.Weapon == Weapon::Hammer)
      << "exactly one of the two is armed";
  // One event for the katana above and one for the hammer.
  EXPECT_EQ(CountOf("weapon_picked"), 2);
  EXPECT_TRUE(hammer.IsUsed);
}

TEST_F(WeaponPickupTest, AUsedPickupGivesNothingUntilShownAgain) {
  CrewmateHandler& bare = Crewmate("Bare");
  WeaponItem& katana = Pickup("Katana");
  // Only the flag is set and the object stays visible, so the flag alone has to turn the crewmate
  // away.
  katana.IsUsed = true;
  StandOn(bare, katana);
  EXPECT_EQ(bare.Weapon, Weapon::None);

  // Walking off ends the contact, so that the second StandOn begins a new one.
  bare.transform().SetPosition({0, 0, 0});
  Step(2);
  katana.Show();
  EXPECT_FALSE(katana.IsUsed);
  StandOn(bare, katana);
  EXPECT_EQ(bare.Weapon, Weapon::Katana);
}

// The joystick is held fully to the left, which moves the crowd marker across the hammer with no
// crewmate selected.
TEST_F(WeaponPickupTest, TheCrowdMarkerAloneDoesNotTakeAPickup) {
  auto* joystick = engine::VirtualJoystick::GetJoystick(*world_, "Movement");
  ASSERT_NE(joystick, nullptr);
  CrowdController& crowd = *Level().CrowdController;
  WeaponItem& hammer = Pickup("Hammer");
  joystick->PointerDown({0, 0});
  for (int frame = 0; frame < 48; ++frame) {
    joystick->Drag({-joystick->radius, 0});
    Step();
  }
  joystick->PointerUp();
  Step();
  // If the marker had stopped short, an untouched hammer would prove nothing, so the test ends
  // here in that case.
  ASSERT_LT(crowd.transform().position().x, -6.0f) << "the marker crossed the pickup";
  EXPECT_FALSE(hammer.IsUsed);
  EXPECT_TRUE(hammer.gameObject().activeSelf());
  EXPECT_EQ(Level().TotalCrewmateSelect, 0);
}

TEST_F(WeaponPickupTest, OnlyTheColliderBesideTheAnimationRootTakesAPickup) {
  CrewmateHandler& bare = Crewmate("Bare");
  WeaponItem& katana = Pickup("Katana");
  auto* modelTrigger = bare.RootAnim->GetComponent<engine::SphereCollider>();
  ASSERT_NE(modelTrigger, nullptr);
  // With this collider off, only the crewmate's body can touch the pickup, which isolates the
  // contact that must be ignored.
  modelTrigger->SetEnabled(false);
  StandOn(bare, katana);
  EXPECT_EQ(bare.Weapon, Weapon::None) << "the body's capsule touched it, and must not count";
  EXPECT_FALSE(katana.IsUsed);

  modelTrigger->SetEnabled(true);
  // The crewmate has not moved. Switching the collider on where it stands is enough to begin the
  // contact.
  Step(2);
  EXPECT_EQ(bare.Weapon, Weapon::Katana);
}

// The pickup collider must not make a crewmate count twice where its body collider counts
TEST_F(WeaponPickupTest, TheModelTriggerStaysOutOfCrewmateQueriesAndTags) {
  CrewmateHandler& bare = Crewmate("Bare");
  // Raised by 0.6 so that the sphere and the ray meet the body above the ground.
  const glm::vec3 at = bare.transform().position() + glm::vec3(0, 0.6f, 0);
  const auto found = world_->physics().OverlapSphere(at, 0.5f, LayerMask(Layer::ColliderPlayer));
  ASSERT_EQ(found.size(), 1u) << "a crewmate-hunting view cone finds one collider";
  EXPECT_EQ(found.front()->gameObject().GetComponent<CrewmateHandler>(), &bare);

  int tagged = 0;
  for (auto* collider : bare.GetComponentsInChildren<engine::Collider>()) {
    if (collider->CompareTag(Tags::Crewmate)) ++tagged;
  }
  EXPECT_EQ(tagged, 1) << "doors, traps and the spaceship see one crewmate collider";
  auto* capsule = bare.GetComponent<engine::Collider>();
  // The ray starts 3 units behind the crewmate and runs for 6, so it goes right through and would
  // report a second collider in its path.
  const auto hits = world_->physics().RaycastAll(at + glm::vec3(0, 0, -3), {0, 0, 1}, 6.0f);
  // An empty result would let the loop below pass without checking anything.
  ASSERT_FALSE(hits.empty());
  for (const auto& hit : hits) {
    EXPECT_EQ(hit.collider, capsule) << "plain rays pass the model trigger";
  }
}

TEST_F(WeaponPickupTest, ShippedPickupsShowTheirOwnIconMatchingTheHandModel) {
  // Captures the whole test, so a warning or error from any of the five templates fails the last
  // check.
  engine::LogCapture log;
  const CrewmateHandler& hand = Crewmate("Bare");
  for (int w = 1; w <= 5; ++w) {
    WeaponItem& item = SpawnPickup(static_cast<Weapon>(w), {0, 0, 30.0f + 3 * w});
    SCOPED_TRACE(kPickups[w]);
    EXPECT_EQ(item.Weapon, static_cast<Weapon>(w));
    // Six entries, so that the weapon number is the index. Entry 0 stays empty for None.
    ASSERT_EQ(item.IconWeapons.size(), 6u);
    EXPECT_FALSE(item.IconWeapons[0]);
    for (int k = 1; k <= 5; ++k) {
      ASSERT_TRUE(item.IconWeapons[k]);
      EXPECT_EQ(item.IconWeapons[k]->activeSelf(), k == w) << "icon " << k;
      // Most of these icons and hand models are switched off at this point, hence the flag passed
      // to both queries.
      const auto icon = item.IconWeapons[k]->GetComponentsInChildren<engine::MeshRenderer>(true);
      const auto model = hand.Weapons[k]->GetComponentsInChildren<engine::MeshRenderer>(true);
      // The sizes must agree before the parts are compared by index.
      ASSERT_EQ(icon.size(), model.size()) << "icon " << k;
      for (size_t part = 0; part < icon.size(); ++part) {
        EXPECT_EQ(icon[part]->mesh(), model[part]->mesh()) << "icon " << k;
        EXPECT_EQ(icon[part]->materials, model[part]->materials) << "icon " << k;
      }
    }
    auto* trigger = item.GetComponent<engine::Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    ASSERT_TRUE(item.effPick);
    EXPECT_FALSE(item.effPick->isPlaying());
    const auto sparkles = item.GetComponentsInChildren<engine::ParticleSystem>();
    // The one system under the item has to be the endless sparkle: it is playing, while effPick is
    // not.
    ASSERT_EQ(sparkles.size(), 1u);
    auto* sparkle = sparkles.front();
    EXPECT_TRUE(sparkle->looping);
    EXPECT_TRUE(sparkle->isPlaying());
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
}

TEST_F(WeaponPickupTest, InitShowsOnlyThePickupsOwnIcon) {
  WeaponItem& item = Pickup("Katana");
  const struct {
    Weapon weapon;
    // The index of the icon expected to be visible. For None it is -1, which no index matches, so
    // all icons must be hidden.
    int shown;
  } cases[] = {{Weapon::Bazooka, 2}, {Weapon::ShotGun, 5}, {Weapon::None, -1}};
  for (const auto& c : cases) {
    for (auto& icon : item.IconWeapons) {
      // All icons are switched on first, so Init has to hide the wrong ones itself and cannot pass
      // thanks to the state left by the case before.
      if (icon) icon->SetActive(true);
    }
    item.Weapon = c.weapon;
    item.Init();
    for (int k = 1; k <= 5; ++k) {
      EXPECT_EQ(item.IconWeapons[k]->activeSelf(), k == c.shown)
          << "weapon " << static_cast<int>(c.weapon) << ", icon " << k;
    }
  }
}

// Taking a pickup switches its object off, and a burst below it would vanish at that moment, hence
// the warning.
TEST_F(WeaponPickupTest, ABurstInsideThePickupIsReported) {
  engine::LogCapture log;
  {
    // The inner braces end the build scope before the log is read. By then effPick is set and
    // points at a child of the pickup.
    engine::World::BuildScope scope(*world_);
    auto& pickup = world_->CreateGameObject("Crate");
    auto& burst = world_->CreateGameObject("Burst", &pickup.transform());
    auto& item = pickup.AddComponent<WeaponItem>();
    item.effPick = &burst.AddComponent<engine::ParticleSystem>();
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "effPick is inside the pickup"));
}

}  // namespace
