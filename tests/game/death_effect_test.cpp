/*
 * Checks what a killed character leaves behind, first each effect alone and then effects handed
 * out by the pools of the running game. A kill picks a template by weapon number, PoolObject
 * places a copy at the victim, and SetInfor then colours it and starts or schedules its blood. The
 * first group uses a bare world with materials compared by address, the second the real scene and
 * a test level. An effect given back is handed out again, so several tests make sure that nothing
 * of its earlier use remains. The last tests cover requests that can give no effect and must log
 * an error.
 */
#include "actors/death_effects/death_effect.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "actors/chest_manager.h"
#include "actors/crewmate_handler.h"
#include "actors/death_effects/charactor_ragdoll.h"
#include "actors/death_effects/die_bazooka.h"
#include "actors/death_effects/die_hammer.h"
#include "actors/death_effects/die_katana.h"
#include "actors/death_effects/die_knife.h"
#include "actors/death_effects/die_normal.h"
#include "actors/death_effects/die_shotgun.h"
#include "actors/game_manager.h"
#include "actors/level_controller.h"
#include "actors/pool_object.h"
#include "engine/base/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/game_controller.h"
#include "game_world.h"
#include "vocabulary/collision_tags.h"

namespace {

using Slots = std::vector<engine::Material*>;

// Accepts a distance below a thousandth of a unit and prints the actual vector on failure.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
  EXPECT_LT(glm::distance(actual, expected), 1e-3f)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// A quaternion and its negative describe the same rotation, hence the absolute value. The bound
// lets through a difference of about 1.6 degrees.
bool SameRotation(glm::quat a, glm::quat b) {
  return std::abs(glm::dot(a, b)) > 0.9999f;
}

// Effects on their own: a bare world with a GameManager holding a tuning asset of the test's own
class EffectTest : public GameWorldTest {
 protected:
  void SetUp() override {
    MakeWorld();
    // The manager is given the address of the fixture's config, so a test can change a switch
    // afterwards, as long as it does so before SetInfor.
    world_->CreateGameObject("GameManager").AddComponent<GameManager>().GameConfig = &config;
    info.Name = "test";
    info.Cap = &cap;
    info.Kinh = &kinh;
    info.Than = &than;
  }
  // The world holds pointers to the config and materials of this class, which are destroyed before
  // the base class and its world. Dropping the world first keeps those pointers from dangling.
  void TearDown() override { world_.reset(); }

  // The game paused: blood delays run on unscaled time all the same
  void StepPaused(int frames) {
    // The scale stays at 0 afterwards, so later calls in the same test go on in the paused game.
    world_->time().timeScale = 0.0f;
    Step(frames);
  }

  template <class T>
  T& MakeEffect() {
    return world_->CreateGameObject("Effect").AddComponent<T>();
  }
  engine::MeshRenderer& Renderer(engine::Component& effect, const std::string& name, int slots) {
    auto& renderer =
        world_->CreateGameObject(name, &effect.transform()).AddComponent<engine::MeshRenderer>();
    // Each slot starts with the marker material, so one that the effect leaves alone can be told
    // from one it has set.
    renderer.materials = Slots(slots, &untouched);
    return renderer;
  }
  engine::ParticleSystem& Particles(engine::Component& effect, const std::string& name) {
    auto& system =
        world_->CreateGameObject(name, &effect.transform()).AddComponent<engine::ParticleSystem>();
    // Added to a live object it has already started playing on its own
    system.Stop();
    // Stopping only ends the emission, so particles already out are removed separately.
    system.Clear();
    // A looping system never runs out by itself, so isPlaying changes only when somebody plays or
    // stops it.
    system.looping = true;
    return system;
  }

  GameConfig config;
  // Left blank on purpose: the tests compare addresses, never what a material looks like.
  engine::Material cap, kinh, than, untouched;
  MaterialInfo info;
};

TEST_F(EffectTest, TheBaseColoursTheBackpackAndLowerBodyAndKeepsTheSet) {
  auto& effect = MakeEffect<CharacterEffectDie>();
  auto& backpack = Renderer(effect, "Backpack", 1);
  auto& lower = Renderer(effect, "Lower", 1);
  effect.meshCap = &backpack;
  effect.meshThanDuoi = &lower;
  effect.SetInfor(&info);
  EXPECT_EQ(effect.MaterialInfo, &info);
  EXPECT_EQ(backpack.material(), &cap);
  EXPECT_EQ(lower.material(), &than);
}

TEST_F(EffectTest, WithoutAMaterialSetTheModelKeepsItsColoursAndTheBloodStillComes) {
  engine::LogCapture log;
  auto& effect = MakeEffect<DieNormal>();
  auto& backpack = Renderer(effect, "Backpack", 1);
  effect.meshCap = &backpack;
  effect.effVungMau = &Particles(effect, "Pool");
  // Null stands for a character without colours. It costs a warning and the colouring, but must
  // not end the call before the blood is scheduled.
  effect.SetInfor(nullptr);
  EXPECT_EQ(backpack.material(), &untouched);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no material set"));
  // 13 frames are 0.217 s, just past the delay of 0.2 s.
  StepPaused(13);
  EXPECT_TRUE(effect.effVungMau->isPlaying());
}

TEST_F(EffectTest, DieNormalStartsItsBloodPoolAfterTheDelayEvenWhilePaused) {
  auto& effect = MakeEffect<DieNormal>();
  effect.meshCap = &Renderer(effect, "Backpack", 1);
  effect.meshThanDuoi = &Renderer(effect, "Body", 1);
  effect.effVungMau = &Particles(effect, "Pool");
  effect.SetInfor(&info);
  // Ten frames are 0.167 s, still before the delay; the three that follow bring it to 0.217 s.
  StepPaused(10);
  EXPECT_FALSE(effect.effVungMau->isPlaying()) << "not before 0.2 s";
  StepPaused(3);
  EXPECT_TRUE(effect.effVungMau->isPlaying());
}

TEST_F(EffectTest, DelayedBloodDiesWithTheEffect) {
  engine::LogCapture log;
  auto& effect = MakeEffect<DieNormal>();
  // Held by a reference of its own, because the effect can no longer be asked for it once
  // destroyed.
  auto& pool = Particles(effect, "Pool");
  effect.effVungMau = &pool;
  effect.SetInfor(&info);
  // Destroys the component while its delay is still running. The particle system lives on another
  // object and remains, so a delay that outlived the effect would show as playing blood.
  world_->DestroyImmediate(&effect);
  StepPaused(13);
  EXPECT_FALSE(pool.isPlaying());
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

// The blood switch, and whether the first spurt plays straight after SetInfor.
struct KnifeCase {
  bool isblood;
  bool spurtAtOnce;
};

class DieKnifeTest : public EffectTest, public ::testing::WithParamInterface<KnifeCase> {};

TEST_P(DieKnifeTest, TheSpurtFollowsTheBloodSwitchAndThePoolAlwaysComesLater) {
  config.isblood = GetParam().isblood;
  auto& effect = MakeEffect<DieKnife>();
  effect.fx_blood = &Particles(effect, "Spurt");
  effect.fx_blood1 = &Particles(effect, "Drips");
  effect.fx_blood2 = &Particles(effect, "Pool");
  // Drips and pool are started by hand, since otherwise the checks could not tell a system that
  // was stopped from one that never ran. The spurt is left stopped, so there a start is what
  // shows.
  effect.fx_blood1->Play();
  effect.fx_blood2->Play();
  effect.SetInfor(&info);
  EXPECT_EQ(effect.fx_blood->isPlaying(), GetParam().spurtAtOnce);
  EXPECT_FALSE(effect.fx_blood1->isPlaying());
  EXPECT_FALSE(effect.fx_blood2->isPlaying());
  // After the delay only the pool may have changed: the drips stay off and the spurt keeps the
  // state that the switch gave it.
  StepPaused(13);
  EXPECT_EQ(effect.fx_blood->isPlaying(), GetParam().spurtAtOnce);
  EXPECT_FALSE(effect.fx_blood1->isPlaying());
  EXPECT_TRUE(effect.fx_blood2->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(BloodSwitch, DieKnifeTest,
                         ::testing::Values(KnifeCase{false, false}, KnifeCase{true, true}));

// The slot count of the first renderer, and whether it is too short for slot 4 and so brings a
// warning.
struct KatanaCase {
  int firstSlots;
  bool warned;
};

class DieKatanaTest : public EffectTest, public ::testing::WithParamInterface<KatanaCase> {};

TEST_P(DieKatanaTest, HalvesTakeBackpackAndBodySlotsAndTheFirstAlsoSlotFour) {
  engine::LogCapture log;
  auto& effect = MakeEffect<DieKatana>();
  auto& upper = Renderer(effect, "Upper", GetParam().firstSlots);
  // Two slots are enough here: the case of five slots expects no warning, so the rule about slot 4
  // does not reach the second half.
  auto& lower = Renderer(effect, "Lower", 2);
  effect.body = {&upper, &lower};
  effect.SetInfor(&info);

  // Worked out for six slots: cap, than, untouched, untouched, than, untouched. For three: cap,
  // than, untouched, along with the warning and no write past the end.
  Slots expected(GetParam().firstSlots, &untouched);
  expected[0] = &cap;
  expected[1] = &than;
  if (GetParam().firstSlots >= 5) expected[4] = &than;
  EXPECT_EQ(upper.materials, expected);
  EXPECT_EQ(lower.materials, (Slots{&cap, &than}));
  EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "slot 4 is left out"), GetParam().warned);
}

INSTANTIATE_TEST_SUITE_P(FirstRenderer, DieKatanaTest,
                         ::testing::Values(KatanaCase{5, false}, KatanaCase{6, false},
                                           KatanaCase{3, true}));

TEST_F(EffectTest, DieKatanaStopsItsBloodWhenTheSwitchIsOnAndPlaysItAfterTheDelay) {
  config.isblood = true;
  auto& effect = MakeEffect<DieKatana>();
  // The list of body renderers stays empty, which the effect has to put up with.
  effect.blood = &Particles(effect, "Blood");
  // Playing beforehand, so that the stop in SetInfor can be seen before the delayed start.
  effect.blood->Play();
  effect.SetInfor(&info);
  EXPECT_FALSE(effect.blood->isPlaying());
  StepPaused(13);
  EXPECT_TRUE(effect.blood->isPlaying());
}

TEST_F(EffectTest, DieHammerGivesEverySurfaceBackpackVisorAndBody) {
  auto& effect = MakeEffect<DieHammer>();
  auto& squashed = Renderer(effect, "Body", 3);
  // One slot more than there are materials to give: the fourth must keep what it had, and the list
  // must not be cut to three.
  auto& wide = Renderer(effect, "Rim", 4);
  effect.SkinMeshRenderSurface = {&squashed, &wide};
  effect.blood = &Particles(effect, "Blood");
  effect.blood->Play();
  effect.SetInfor(&info);
  EXPECT_EQ(squashed.materials, (Slots{&cap, &kinh, &than}));
  EXPECT_EQ(wide.materials, (Slots{&cap, &kinh, &than, &untouched}));
  EXPECT_FALSE(effect.blood->isPlaying());
  StepPaused(13);
  EXPECT_TRUE(effect.blood->isPlaying());
}

TEST_F(EffectTest, DieBazookaStopsItsSprayOnlyWhenTheSwitchIsOn) {
  // Each round makes a new effect, so the spray of the first cannot influence the second. With the
  // switch off it simply plays on.
  for (bool isblood : {false, true}) {
    config.isblood = isblood;
    auto& effect = MakeEffect<DieBazooka>();
    effect.fx_blood1 = &Particles(effect, "Spray");
    effect.fx_blood1->Play();
    effect.SetInfor(&info);
    EXPECT_EQ(effect.fx_blood1->isPlaying(), !isblood) << "isblood " << isblood;
  }
}

TEST_F(EffectTest, TheRagdollPutsItsActiveBodiesBackAtRestWhenDisabled) {
  auto& root = world_->CreateGameObject("Effect");
  auto& part = world_->CreateGameObject("Part", &root.transform());
  part.transform().SetLocalPosition({1, 2, 3});
  part.transform().SetLocalEulerAngles({0, 30, 0});
  auto& body = part.AddComponent<engine::Rigidbody>();
  // Without gravity the body's speed comes only from the values set below.
  body.SetUseGravity(false);
  auto& asleep = world_->CreateGameObject("Asleep", &root.transform());
  asleep.AddComponent<engine::Rigidbody>();
  // Switched off before the ragdoll is added, so the ragdoll does not take it into its record.
  asleep.SetActive(false);
  // Added last, because it notes the poses of its active bodies at this moment. Had it come before
  // the parts were placed, it would restore the wrong pose.
  root.AddComponent<CharactorRagdoll>();

  part.transform().SetLocalPosition({4, 0, -1});
  part.transform().SetLocalEulerAngles({20, 90, 0});
  asleep.transform().SetLocalPosition({7, 7, 7});
  Step();
  // Set after the step, so the body is certainly still moving when the object is switched off.
  body.SetVelocity({5, 0, 0});
  body.SetAngularVelocity({0, 3, 0});
  // Switching off is the trigger: pose and both velocities must be back at once, with no frame in
  // between.
  root.SetActive(false);

  ExpectNear(part.transform().localPosition(), {1, 2, 3}, "restored position");
  ExpectNear(part.transform().localEulerAngles(), {0, 30, 0}, "restored angles");
  ExpectNear(body.velocity(), {0, 0, 0}, "velocity");
  ExpectNear(body.angularVelocity(), {0, 0, 0}, "angular velocity");
  // It keeps the place it was moved to, since no rest pose was noted for it.
  ExpectNear(asleep.transform().localPosition(), {7, 7, 7}, "a body inactive at creation");
}

TEST_F(EffectTest, AChestHidesItselfWhenSpawned) {
  auto& chest = world_->CreateGameObject("Chest");
  chest.AddComponent<ChestManager>();
  // The message is addressed by its name as text, so the true result matters: it shows that a
  // handler of this name exists.
  EXPECT_TRUE(chest.SendMessage("OnSpawn"));
  EXPECT_FALSE(chest.activeSelf());
}

// The shipped game scene, with its pool manager and PoolObject, playing a small test level
class PooledEffectTest : public GameWorldTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PlayTestLevel("TestLevel"));
    // Checked once here, because the tests use the result of Pools() without asking again.
    ASSERT_NE(Pools(), nullptr);
  }

  PoolObject* Pools() { return GameManager::Instance()->PoolObject; }
  const MaterialInfo* Colours(TypeCharacter type) {
    return GameManager::Instance()->MaterialsConfig->GetMatInfo(type);
  }
  std::vector<CharacterEffectDie*> Effects() {
    return world_->FindObjectsOfType<CharacterEffectDie>();
  }
  // A character's stand-in placed in the level, turned so that world and local poses differ
  engine::Transform& Victim(glm::vec3 position, glm::vec3 angles) {
    // The level's turn is set as an absolute angle, so repeated calls do not add up. Because of
    // it, an effect that copied a local pose where a world pose is meant would land in the wrong
    // place.
    Level().transform().SetEulerAngles({0, 30, 0});
    auto& victim = world_->CreateGameObject("Victim", &Level().transform());
    // Position and angles are set in world space after the parent is known, so the victim stands
    // exactly where the test asks.
    victim.transform().SetPosition(position);
    victim.transform().SetEulerAngles(angles);
    return victim.transform();
  }
};

TEST_F(PooledEffectTest, AKilledCrewmateLeavesThePlainEffectInItsColoursUnderItsParent) {
  CrewmateHandler& crewmate = *Level().Crewmates.front();
  // Copied before the blow, so the effect is compared with where the crewmate stood when it was
  // struck.
  const glm::vec3 place = crewmate.transform().position();
  crewmate.OnHit(nullptr);

  auto effects = Effects();
  ASSERT_EQ(effects.size(), 1u);
  auto* effect = dynamic_cast<DieNormal*>(effects.front());
  ASSERT_NE(effect, nullptr) << "kind 0 is the plain effect";
  // Being a sibling of the victim keeps the effect visible when the victim's own object is
  // switched off.
  EXPECT_EQ(effect->transform().parent(), crewmate.transform().parent());
  ExpectNear(effect->transform().position(), place, "effect position");
  const MaterialInfo* colours = Colours(crewmate.TypeCharacter);
  EXPECT_EQ(effect->MaterialInfo, colours);
  EXPECT_EQ(effect->meshThanDuoi->material(), colours->Than);
  EXPECT_EQ(effect->meshCap->material(), colours->Cap);

  crewmate.OnHit(nullptr);
  EXPECT_EQ(Effects().size(), 1u) << "a second blow on the dead crewmate spawns nothing";
}

// Blood is simulated in the world: particles a copy emitted where its pool kept it would hang
// beside the victim
TEST_F(PooledEffectTest, EveryEffectsBloodStartsAtItsVictimNewOrHandedOutAgain) {
  // Every particle of the effect within reach of the victim, now and a third of a second later
  // The plain and the bazooka effects burst at once
  const auto expectBloodAt = [this](CharacterEffectDie& effect, const engine::Transform& victim,
                                    bool bursts) {
    // The round with 0 frames looks before any simulation, which catches particles emitted during
    // the placing itself. 20 frames are a third of a second, past the blood delay.
    for (int frames : {0, 20}) {
      Step(frames);
      int particles = 0;
      for (auto* system : effect.gameObject().GetComponentsInChildren<engine::ParticleSystem>()) {
        for (const engine::Particle& particle : system->particles()) {
          ++particles;
          const glm::vec3 off = particle.position - victim.position();
          // Only the horizontal distance counts, as blood may rise or fall.
          EXPECT_LT(glm::length(glm::vec2(off.x, off.z)), 2.5f)
              << system->name() << " after " << frames << " frames";
        }
      }
      // The other kinds bleed after a delay and may have no particles yet, so nothing is demanded
      // of them.
      if (bursts) {
        EXPECT_GT(particles, 0) << "a burst at once";
      }
    }
  };
  // Weapon numbers 0 to 5 are the positions of the templates, one for each kind of effect.
  for (int kind = 0; kind < 6; ++kind) {
    SCOPED_TRACE(kind);
    const auto weapon = static_cast<Weapon>(kind);
    engine::Transform& first = Victim({-4, 0, -6}, {});
    CharacterEffectDie* effect = Pools()->InstantiateImposterDieEffect(weapon, first);
    ASSERT_NE(effect, nullptr);
    effect->SetInfor(Colours(TypeCharacter::Cam));
    const bool bursts = weapon == Weapon::None || weapon == Weapon::Bazooka;
    expectBloodAt(*effect, first, bursts);
    Pools()->DestroyImposterDie(weapon, &effect->gameObject());
    // About 17.5 units from the first victim, far more than the allowed 2.5, so a single particle
    // left over from the first use fails the check.
    engine::Transform& second = Victim({5, 0, 9}, {0, 90, 0});
    // The same pointer shows that the copy really was used again; a new one would make the second
    // half of the test pointless.
    ASSERT_EQ(Pools()->InstantiateImposterDieEffect(weapon, second), effect) << "given back";
    effect->SetInfor(Colours(TypeCharacter::Cam));
    expectBloodAt(*effect, second, bursts);
  }
}

TEST_F(PooledEffectTest, TheEffectVanishesWithTheLevelObject) {
  Level().Crewmates.front()->OnHit(nullptr);
  ASSERT_EQ(Effects().size(), 1u);
  // Unlike the plain pointer in the list, this can be asked after the level has been replaced.
  engine::Ref<CharacterEffectDie> effect(Effects().front());
  GameController::Instance()->LoadLevel();
  Step();
  EXPECT_FALSE(effect);
  EXPECT_TRUE(Effects().empty());
}

TEST_F(PooledEffectTest, AShotgunKillPlacesKindFiveAtTheVictimInItsColours) {
  engine::Transform& victim = Victim({3, 0, -2}, {0, 135, 0});
  CharacterEffectDie* effect = Pools()->InstantiateImposterDieEffect(Weapon::ShotGun, victim);
  auto* shotgun = dynamic_cast<DieShotgun*>(effect);
  ASSERT_NE(shotgun, nullptr) << "kind 5 is the shotgun effect";
  EXPECT_EQ(effect->transform().parent(), victim.parent());
  ExpectNear(effect->transform().position(), victim.position(), "effect position");
  EXPECT_TRUE(SameRotation(effect->transform().rotation(), victim.rotation()));
  EXPECT_TRUE(effect->gameObject().activeInHierarchy());

  const MaterialInfo* colours = Colours(TypeCharacter::Vang);
  effect->SetInfor(colours);
  // The effect has its animator in the thrown state as soon as SetInfor returns, without waiting
  // for a frame.
  EXPECT_EQ(shotgun->AnimController->CurrentStateName(), DieShotgun::kThrownState);
  ASSERT_GE(shotgun->body.size(), 1u);
  // Slots 0, 1 and 4 take the same materials as the first half of the katana effect.
  EXPECT_EQ(shotgun->body[0]->materials[0], colours->Cap);
  EXPECT_EQ(shotgun->body[0]->materials[1], colours->Than);
  EXPECT_EQ(shotgun->body[0]->materials[4], colours->Than);
}

TEST_F(PooledEffectTest, AnEffectGivenBackIsHandedOutAgainAtTheNextVictim) {
  CharacterEffectDie* first =
      Pools()->InstantiateImposterDieEffect(Weapon::Katana, Victim({1, 0, 1}, {0, 0, 0}));
  ASSERT_NE(first, nullptr);
  // The weapon is passed again when giving back, and must be the one the effect was requested
  // with.
  Pools()->DestroyImposterDie(Weapon::Katana, &first->gameObject());
  EXPECT_FALSE(first->gameObject().activeSelf());

  engine::Transform& next = Victim({-4, 0, 5}, {0, 90, 0});
  CharacterEffectDie* second = Pools()->InstantiateImposterDieEffect(Weapon::Katana, next);
  // With one copy given back, the next request must take it rather than make another.
  EXPECT_EQ(second, first);
  EXPECT_TRUE(second->gameObject().activeInHierarchy());
  ExpectNear(second->transform().position(), next.position(), "reused effect position");
}

TEST_F(PooledEffectTest, ABazookaEffectComesBackFromItsPoolAtItsRestPose) {
  CharacterEffectDie* effect =
      Pools()->InstantiateImposterDieEffect(Weapon::Bazooka, Victim({0, 0, 4}, {0, 0, 0}));
  ASSERT_NE(dynamic_cast<DieBazooka*>(effect), nullptr);
  // The pointers stay usable after the effect is given back, since it is switched off and not
  // destroyed.
  auto bodies = effect->GetComponentsInChildren<engine::Rigidbody>();
  ASSERT_FALSE(bodies.empty());
  std::vector<glm::vec3> rest;
  // Read before the first frame, while no part has moved yet. Local positions are used because the
  // second victim stands elsewhere.
  for (auto* body : bodies) rest.push_back(body->transform().localPosition());
  Step(60);
  float moved = 0.0f;
  for (size_t i = 0; i < bodies.size(); ++i) {
    // Keeps the largest shift, so one part that is thrown is enough.
    moved = std::max(moved, glm::distance(bodies[i]->transform().localPosition(), rest[i]));
  }
  // Without this the comparison after the return would also pass for parts that had never moved.
  EXPECT_GT(moved, 0.05f) << "the parts are thrown about";

  Pools()->DestroyImposterDie(Weapon::Bazooka, &effect->gameObject());
  for (size_t i = 0; i < bodies.size(); ++i) {
    // No frame is played after the return, so the parts must already be back and at rest by the
    // time it is done.
    ExpectNear(bodies[i]->transform().localPosition(), rest[i], bodies[i]->name());
    ExpectNear(bodies[i]->velocity(), {0, 0, 0}, bodies[i]->name() + " velocity");
  }
  EXPECT_EQ(Pools()->InstantiateImposterDieEffect(Weapon::Bazooka, Victim({2, 0, 2}, {})), effect);
}

// A request that cannot be met, with a piece of the error it must log; the rest of the message is
// left open.
struct BadRequest {
  const char* what;
  std::function<CharacterEffectDie*(PoolObject&, engine::Transform&)> request;
  const char* message;
};

class BadEffectRequestTest : public PooledEffectTest,
                             public ::testing::WithParamInterface<BadRequest> {};

TEST_P(BadEffectRequestTest, LogsAnErrorAndGivesNothing) {
  engine::Transform& victim = Victim({0, 0, 0}, {0, 0, 0});
  // Counted beforehand, so a copy that was made and then forgotten shows as one effect too many.
  const size_t before = Effects().size();
  engine::LogCapture log;
  EXPECT_EQ(GetParam().request(*Pools(), victim), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, GetParam().message)) << GetParam().what;
  EXPECT_EQ(Effects().size(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, BadEffectRequestTest,
    ::testing::Values(
        BadRequest{"an enemy kind past the templates",
                   [](PoolObject& pools, engine::Transform&) {
                     // Valid kinds end at 5, so 6 is the first one past the templates. This row
                     // goes through the request for enemies, the others through the one for
                     // imposters.
                     return pools.InstantiateEnemyDieEffect(EquipType::Mace, {}, {});
                   },
                   "no death-effect template for kind 6"},
        BadRequest{"a negative kind",
                   [](PoolObject& pools, engine::Transform& victim) {
                     // A negative number needs a check of its own, as it passes a plain comparison
                     // with the size of the list or turns into a huge index.
                     return pools.InstantiateImposterDieEffect(static_cast<Weapon>(-1), victim);
                   },
                   "no death-effect template for kind -1"},
        BadRequest{"an empty entry",
                   [](PoolObject& pools, engine::Transform& victim) {
                     // The number is in range here but its place is empty, which must read the
                     // same in the log as a missing kind.
                     pools.enemydieEff[3] = nullptr;
                     return pools.InstantiateImposterDieEffect(Weapon::Katana, victim);
                   },
                   "no death-effect template for kind 3"},
        BadRequest{"a template that is not an effect",
                   [](PoolObject& pools, engine::Transform& victim) {
                     // A real template that loads without trouble; only the component that makes
                     // it an effect is missing.
                     pools.enemydieEff[1] =
                         victim.gameObject()->world().resources().Load<engine::Template>("Crowd");
                     return pools.InstantiateImposterDieEffect(Weapon::Hammer, victim);
                   },
                   "has no CharacterEffectDie"}));

TEST_F(PooledEffectTest, ACopyThatIsNotAnEffectDoesNotStayInTheLevel) {
  // The wall brings a box collider, which makes a copy left in the level countable although it is
  // no effect.
  Pools()->enemydieEff[1] = world_->resources().Load<engine::Template>("Wall");
  engine::Transform& victim = Victim({}, {});
  // The level may have colliders of its own, so the count is compared with the one before the
  // request and not with zero.
  const size_t walls = world_->FindObjectsOfType<engine::BoxCollider>().size();
  engine::LogCapture log;
  EXPECT_EQ(Pools()->InstantiateImposterDieEffect(Weapon::Hammer, victim), nullptr);
  EXPECT_EQ(world_->FindObjectsOfType<engine::BoxCollider>().size(), walls)
      << "an active copy was left behind";
}

TEST_F(EffectTest, WithoutAPoolManagerNoEffectIsMade) {
  PoolObject pools;
  // All six places hold a good template, so the missing pool manager of the bare world is the only
  // reason left to fail.
  pools.enemydieEff.assign(6, world_->resources().Load<engine::Template>("DieNormal"));
  auto& victim = world_->CreateGameObject("Victim");
  engine::LogCapture log;
  EXPECT_EQ(pools.InstantiateImposterDieEffect(Weapon::None, victim.transform()), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "there is no FastPoolManager"));
}

TEST_F(EffectTest, AKillWithoutAPoolObjectIsLoggedAndLeavesNoEffect) {
  // The fixture's GameManager is never given a PoolObject, so the kill finds a manager but nothing
  // to take an effect from.
  auto& victim = world_->CreateGameObject("Victim").AddComponent<BaseCharacter>();
  engine::LogCapture log;
  EXPECT_EQ(SpawnDeathEffect(Weapon::None, victim), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No PoolObject"));
}

}  // namespace
