// Tests for FPUniversalDespawner: a pooled copy returns itself after a delay, after its sound
// stopped or after its particles died, and complains without a manager.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/pool/i_particle_effect.h"
#include "core/pool/i_sound_source.h"
#include "core/register_core_types.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/render/particle_system.h"
#include "pool_fixture.h"

namespace pool_test {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;

// Stands in for a particle effect that the test switches by hand. It reports life, and counts Play
// and Clear, only when asked to include children, so a despawner that left the children out would
// fail these tests.
class FakeParticles : public engine::Component, public IParticleEffect {
 public:
  bool HasLiveParticles(bool withChildren) const override { return alive && withChildren; }
  void Play(bool withChildren) override { plays += withChildren ? 1 : 0; }
  void Clear(bool withChildren) override { clears += withChildren ? 1 : 0; }

  bool alive = true;
  int plays = 0;
  int clears = 0;
};

// Stands in for a sound that plays until the test clears the flag.
class FakeSound : public engine::Component, public ISoundSource {
 public:
  bool isPlaying() const override { return playing; }
  bool playing = true;
};

constexpr int kPoolID = 5;

class PoolDespawnerTest : public PoolFixture {
 protected:
  PoolDespawnerTest() {
    // Templates name their components by type, so the fakes must be registered before a copy is
    // built from "Blast".
    world_.types().Register<FakeParticles>("FakeParticles");
    world_.types().Register<FakeSound>("FakeSound");
  }

  // "Blast": the despawner with `settings` and a sound on the root, particles on a child
  const engine::Template& MakeBlast(json settings) {
    // The settings are a copy, so adding the type here leaves the caller's json alone.
    settings["type"] = "FPUniversalDespawner";
    json root = {
        {"name", "Blast"},
        {"components", json::array({settings, {{"type", "FakeSound"}}})},
        {"children", json::array({{{"name", "Particles"},
                                   {"components", json::array({{{"type", "FakeParticles"}}})}}})}};
    // The fixture keeps the template through a pointer, so the returned reference stays valid
    // while more templates are added.
    auto& made = *templates_.emplace_back(
        std::make_unique<engine::Template>("blast.json", json::array({root}), false));
    made.SetName("Blast");
    return made;
  }

  // Rounds to whole frames, so 1.9 s is 114 steps and 0.2 s is 12. Cutting off the fraction could
  // lose a frame to floating-point error.
  void StepFor(double seconds) { Step(static_cast<int>(std::lround(seconds / kStep))); }

  static FakeParticles& Particles(GameObject& copy) {
    return *copy.transform().GetChild(0)->gameObject()->GetComponent<FakeParticles>();
  }
};

TEST_F(PoolDespawnerTest, ADelayedCopyReturnsAfterEachHandOutWhenItsPoolNotifies) {
  struct Case {
    PoolItemNotificationType mode;
    bool returnsAgain;
  };
  const Case cases[] = {
      {PoolItemNotificationType::Interface, true},
      {PoolItemNotificationType::SendMessage, true},
      {PoolItemNotificationType::BroadcastMessage, true},
      // Without notification only the first start schedules a return
      {PoolItemNotificationType::None, false},
  };
  MakeManager();
  // The target ID equals the ID of the pool created below, so a returning copy lands in the pool
  // it came from.
  const engine::Template& blast =
      MakeBlast({{"targetPoolID", kPoolID}, {"despawnDelayed", true}, {"delay", 2.0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    LogCapture log;
    auto pool = FastPoolManager::CreatePool(kPoolID, blast, false, 0, 0);
    // The mode is set before the first hand-out, so both hand-outs of a case run under it.
    pool->NotificationType = c.mode;

    GameObject* copy = pool->FastInstantiate();
    StepFor(1.9);
    EXPECT_TRUE(copy->activeSelf());
    // This brings the total to 2.1 s, just past the delay of 2 s, after the check at 1.9 s showed
    // that the copy does not return early.
    StepFor(0.2);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(pool->Cached(), 1);

    // The pool hands the cached copy out again, so what follows tests a reused object and not a
    // new one.
    EXPECT_EQ(pool->FastInstantiate(), copy);
    StepFor(1.9);
    EXPECT_TRUE(copy->activeSelf());
    StepFor(0.2);
    // With notifications the delay starts afresh at the second hand-out. Without them the copy is
    // still out after 2.1 s.
    EXPECT_EQ(copy->activeSelf(), !c.returnsAgain);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The next case creates a pool under the same ID, so this one is removed first.
    FastPoolManager::DestroyPool(pool);
  }
}

TEST_F(PoolDespawnerTest, ACopyReturnsAboutASecondAfterItsParticlesDied) {
  MakeManager();
  auto pool = FastPoolManager::CreatePool(kPoolID,
                                          MakeBlast({{"targetPoolID", kPoolID},
                                                     {"despawnOnParticlesDead", true},
                                                     {"resetParticleSystem", true}}),
                                          false, 0, 0);
  pool->NotificationType = PoolItemNotificationType::Interface;
  GameObject* copy = pool->FastInstantiate();
  FakeParticles& particles = Particles(*copy);

  // The second round repeats the sequence on a reused copy, which shows that watching starts again
  // after a hand-out.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    StepFor(0.5);
    particles.alive = false;
    EXPECT_TRUE(copy->activeSelf());
    // The despawner looks about once a second, not every frame. The particles died at 0.5 s, so by
    // 1.6 s a check has found them dead.
    StepFor(1.1);
    EXPECT_FALSE(copy->activeSelf());
    // Cleared when taken back, played again when handed out
    EXPECT_EQ(particles.clears, round + 1);
    // Play calls lag one behind the clears, because the first hand-out of a newly made copy does
    // not call Play.
    EXPECT_EQ(particles.plays, round);
    // The particles must be alive again before the hand-out, or the next check would send the copy
    // straight back.
    particles.alive = true;
    // The particles reference belongs to this copy, so the test stops if the pool hands out
    // another one.
    ASSERT_EQ(pool->FastInstantiate(), copy);
    EXPECT_EQ(particles.plays, round + 1);
  }
  // Live particles keep the copy out
  StepFor(3.0);
  // Three seconds cover several checks, and none of them may take back a copy whose particles are
  // still alive.
  EXPECT_TRUE(copy->activeSelf());
}

TEST_F(PoolDespawnerTest, ACopyReturnsAboutASecondAfterItsSoundStopped) {
  MakeManager();
  auto pool = FastPoolManager::CreatePool(
      kPoolID, MakeBlast({{"targetPoolID", kPoolID}, {"despawnOnAudioSourceStop", true}}), false, 0,
      0);
  GameObject* copy = pool->FastInstantiate();
  // Long enough for more than one check to pass while the sound is still playing.
  StepFor(2.5);
  EXPECT_TRUE(copy->activeSelf());
  copy->GetComponent<FakeSound>()->playing = false;
  StepFor(1.1);
  EXPECT_FALSE(copy->activeSelf());
}

TEST_F(PoolDespawnerTest, AnUnknownPoolIDGetsAPoolMadeFromTheReturningCopy) {
  MakeManager();
  // This pool is created without giving an ID, and no pool has the ID 77 that the despawner is
  // told to use.
  auto pool = FastPoolManager::CreatePool(
      MakeBlast({{"targetPoolID", 77}, {"despawnDelayed", true}, {"delay", 0.5}}), false, 0, 0);
  GameObject* copy = pool->FastInstantiate();
  StepFor(0.6);

  EXPECT_FALSE(copy->activeSelf());
  // The copy does not go back to the pool that made it. Pool 77 comes into being at the return and
  // holds the copy instead.
  EXPECT_EQ(pool->Cached(), 0);
  EXPECT_EQ(FastPoolManager::Pools().at(77)->Cached(), 1);
}

TEST_F(PoolDespawnerTest, WithoutAManagerTheCopyStaysAndTheErrorNamesIt) {
  // The pool is built directly, not through a manager, so hand-outs work but the despawner has
  // nobody to ask for its target pool.
  FastPool pool(MakeBlast({{"despawnDelayed", true}, {"delay", 0.5}}), root_, false, 0, 0);
  GameObject* copy = pool.FastInstantiate();
  // The capture has to be open before the delay runs out, since the error is logged during these
  // steps.
  LogCapture log;
  StepFor(0.6);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "FastPoolManager is not present in the scene or being disabled! "
                           "AutoDespawn will not working on GameObject Blast"));
  // A failed return leaves the copy active; it is neither hidden nor destroyed.
  EXPECT_TRUE(copy->activeSelf());
}

TEST_F(PoolDespawnerTest, TheTargetPoolIDCanBeSetByCode) {
  MakeManager();
  auto pool = FastPoolManager::CreatePool(
      kPoolID, MakeBlast({{"despawnDelayed", true}, {"delay", 0.5}}), false, 0, 0);
  GameObject* copy = pool->FastInstantiate();
  auto* despawner = copy->GetComponent<FPUniversalDespawner>();
  ASSERT_NE(despawner, nullptr);
  // Content that leaves out targetPoolID gives 0.
  EXPECT_EQ(despawner->TargetPoolID(), 0);
  // The copy has already been handed out, so the ID is not fixed at that moment. Setting it before
  // the delay ends is enough.
  despawner->SetTargetPoolID(kPoolID);
  StepFor(0.6);
  EXPECT_EQ(pool->Cached(), 1);
}

// Content names the despawner by type, and it watches the engine's own particle systems: a burst
// of particles living 1.5 s, on a child
TEST(PoolDespawnerContentTest, ContentCopiesReturnOnceTheEnginesParticlesHaveDied) {
  engine::World world;
  // The type names in the json resolve through the core registration here, not through the test
  // fixture.
  Orvane::Core::Runtime::RegisterCoreTypes(world.types());
  world.CreateGameObject("PoolManager").AddComponent<FastPoolManager>();
  // With a rate of 0 and no looping, the burst of 4 is all there is. The particles die at about
  // 1.5 s, between the checks near 1 s and 2 s.
  const json particles = {{"type", "ParticleSystem"}, {"looping", false},
                          {"duration", 0.2},          {"rate", 0},
                          {"burstCount", 4},          {"lifetime", 1.5}};
  const json root = {
      {"name", "Burst"},
      {"components", json::array({{{"type", "FPUniversalDespawner"},
                                   {"targetPoolID", kPoolID},
                                   {"despawnOnParticlesDead", true},
                                   {"resetParticleSystem", true}}})},
      {"children", json::array({{{"name", "Blood"}, {"components", json::array({particles})}}})}};
  engine::Template burst("burst.json", json::array({root}), false);
  burst.SetName("Burst");
  LogCapture log;
  auto pool = FastPoolManager::CreatePool(kPoolID, burst, false, 0, 0);
  // The copy is handed out three times, and its despawner has to be told each time to start
  // watching again.
  pool->NotificationType = PoolItemNotificationType::Interface;
  GameObject* copy = pool->FastInstantiate();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->GetComponent<FPUniversalDespawner>(), nullptr);
  // Rounds to whole frames, so 1.9 s is 114 steps and 0.2 s is 12.
  auto step = [&world](double seconds) {
    for (long i = std::lround(seconds * 60.0); i > 0; --i) world.Step(1.0f / 60.0f);
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    step(1.9);
    EXPECT_TRUE(copy->activeSelf()) << "the particles live through the first check";
    step(0.2);
    EXPECT_FALSE(copy->activeSelf()) << "the second check finds them dead";
    ASSERT_EQ(pool->FastInstantiate(), copy);
    // No step has run since the hand-out, so the count of 4 shows that the burst is played during
    // the hand-out itself.
    EXPECT_EQ(copy->transform()
                  .GetChild(0)
                  ->gameObject()
                  ->GetComponent<engine::ParticleSystem>()
                  ->particleCount(),
              4)
        << "played again when handed out";
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The engine's own audio source is watched too: a copy playing a 1.5 s clip when handed out
TEST(PoolDespawnerContentTest, ContentCopiesReturnOnceTheirAudioSourceHasFinished) {
  engine::World world;
  Orvane::Core::Runtime::RegisterCoreTypes(world.types());
  world.CreateGameObject("PoolManager").AddComponent<FastPoolManager>();
  auto clip = std::make_unique<engine::AudioClip>();
  // The AudioSource in the content finds its clip by this name.
  clip->SetName("Chime");
  engine::SynthTrack tone;
  // At 1.5 s the sound outlasts the check near 1 s and is over by the one near 2 s.
  tone.length = 1.5f;
  tone.envelope.release = 0.002f;
  clip->synth.tracks = {tone};
  // The resources take over the clip, which must be there before a copy that names it is built.
  world.resources().Add(std::move(clip));
  // The audio source sits on a child, so the despawner on the root has to look below itself to
  // find it.
  const json root = {
      {"name", "Chime"},
      {"components", json::array({{{"type", "FPUniversalDespawner"},
                                   {"targetPoolID", kPoolID},
                                   {"despawnOnAudioSourceStop", true}}})},
      {"children", json::array({{{"name", "Speaker"},
                                 {"components", json::array({{{"type", "AudioSource"},
                                                              {"clip", "Chime"},
                                                              {"playOnAwake", true}}})}}})}};
  engine::Template chime("chime.json", json::array({root}), false);
  chime.SetName("Chime");
  LogCapture log;
  auto pool = FastPoolManager::CreatePool(kPoolID, chime, false, 0, 0);
  pool->NotificationType = PoolItemNotificationType::Interface;
  GameObject* copy = pool->FastInstantiate();
  ASSERT_NE(copy, nullptr);
  auto step = [&world](double seconds) {
    for (long i = std::lround(seconds * 60.0); i > 0; --i) world.Step(1.0f / 60.0f);
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    step(1.9);
    EXPECT_TRUE(copy->activeSelf()) << "the sound plays through the first check";
    step(0.2);
    EXPECT_FALSE(copy->activeSelf()) << "the second check finds it finished";
    // This also starts the sound for the next round, so the copy must be the same one that has
    // just returned.
    ASSERT_EQ(pool->FastInstantiate(), copy);
  }
  // One hand-out before the loop and one at the end of each of its two rounds make 3.
  EXPECT_EQ(world.audio().Played().size(), 3u) << "played at each hand-out";
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace pool_test
