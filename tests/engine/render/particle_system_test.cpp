// Tests for particle simulation, which runs headless: bursts, steady rates, cycles, stopping,
// clearing, the cap, gravity, emission shapes and world-space particles.
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/world.h"

namespace engine {
namespace {

// Seconds() uses this both to count the steps and as the length of each one, so the two must stay
// the same value.
constexpr float kParticleStep = 1.0f / 60.0f;

class ParticleSystemTest : public ::testing::Test {
 protected:
  // Configured before it wakes, as content would be
  ParticleSystem& Make(const std::function<void(ParticleSystem&)>& configure) {
    GameObject& object = world_.CreateGameObject("Effect");
    // A component added to an inactive object does not wake yet. Adding it to an active one would
    // let it start playing with default settings before configure has run.
    object.SetActive(false);
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    // Quiet defaults: nothing is emitted steadily and nothing dies within a short test unless the
    // test asks for it.
    system.rate = 0.0f;
    system.lifetime = 10.0f;
    configure(system);
    object.SetActive(true);
    return system;
  }

  void Seconds(float seconds) {
    // Adding a half rounds to the nearest step before the cast cuts off the fraction. A quotient
    // of 11.9999 for 0.2 seconds thus gives 12 steps, not 11.
    for (int i = 0; i < static_cast<int>(seconds / kParticleStep + 0.5f); ++i) world_.Step(kParticleStep);
  }

  World world_;
};

TEST_F(ParticleSystemTest, ABurstPlaysOnAwakeAndEndsWhenItsLastParticleDies) {
  ParticleSystem& burst = Make([](ParticleSystem& s) {
    s.looping = false;
    s.burstCount = 12;
    s.lifetime = 1.0f;
  });
  EXPECT_TRUE(burst.isPlaying());
  // The burst comes out during activation, before the world has taken a step.
  EXPECT_EQ(burst.particleCount(), 12);
  Seconds(0.5f);
  EXPECT_EQ(burst.particleCount(), 12);
  EXPECT_TRUE(burst.isPlaying());
  // Now 1.1 seconds in, past the lifetime of 1. A system that does not loop counts as playing
  // until its last particle is gone.
  Seconds(0.6f);
  EXPECT_EQ(burst.particleCount(), 0);
  EXPECT_FALSE(burst.isPlaying());
}

// A pooled effect goes back switched off and comes out elsewhere
TEST_F(ParticleSystemTest, SwitchedOffAnEffectEndsAndNextStartsAfreshWhereItIs) {
  // The lifetime of 2 seconds outlasts the 0.2 simulated, so the count of 0 below comes from
  // switching off and not from age. With no start speed the particles stay where they were
  // emitted.
  ParticleSystem& burst = Make([](ParticleSystem& s) {
    s.looping = false;
    s.burstCount = 8;
    s.lifetime = 2.0f;
    s.startSpeed = 0.0f;
  });
  Seconds(0.2f);
  burst.gameObject().SetActive(false);
  EXPECT_EQ(burst.particleCount(), 0);
  EXPECT_FALSE(burst.isPlaying());
  burst.transform().SetPosition({20.0f, 0.0f, 0.0f});
  burst.gameObject().SetActive(true);
  // Exactly one new burst: the eight from before do not come back, and the move made while
  // inactive is already in effect.
  ASSERT_EQ(burst.particleCount(), 8);
  for (const Particle& particle : burst.particles()) {
    EXPECT_LT(glm::distance(particle.position, glm::vec3(20.0f, 0.0f, 0.0f)), 0.01f);
  }
}

TEST_F(ParticleSystemTest, ALoopingEmitterKeepsItsRateAndBurstsEveryCycle) {
  ParticleSystem& fountain = Make([](ParticleSystem& s) {
    s.rate = 20.0f;
    s.burstCount = 5;
    s.duration = 1.0f;
  });
  EXPECT_EQ(fountain.particleCount(), 5);
  Seconds(0.5f);
  // The first burst of 5 plus 20 per second for half a second. The margin of 1 allows for the
  // fraction of a particle still due.
  EXPECT_NEAR(fountain.particleCount(), 5 + 10, 1);
  Seconds(0.55f);
  // After 1.05 seconds the rate has given 21, and passing the duration of 1 second has added a
  // second burst of 5: 31 in all. None has died, as the lifetime is still 10.
  EXPECT_NEAR(fountain.particleCount(), 5 + 21 + 5, 1);
  EXPECT_TRUE(fountain.isPlaying());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAtOnceAndPlayStartsAFreshCycle) {
  ParticleSystem& fountain = Make([](ParticleSystem& s) {
    s.rate = 30.0f;
    s.lifetime = 0.5f;
    s.burstCount = 3;
  });
  Seconds(0.3f);
  int before = fountain.particleCount();
  fountain.Stop();
  // Stop ends playing at once even though particles are still alive, unlike a burst that runs out
  // by itself.
  EXPECT_FALSE(fountain.isPlaying());
  Seconds(0.2f);
  EXPECT_LT(fountain.particleCount(), before);
  // 0.6 seconds after the stop, longer than the 0.5 any particle lives.
  Seconds(0.4f);
  EXPECT_EQ(fountain.particleCount(), 0);
  fountain.Play();
  EXPECT_TRUE(fountain.isPlaying());
  EXPECT_EQ(fountain.particleCount(), 3);
  // Playing while playing does not burst again
  fountain.Play();
  EXPECT_EQ(fountain.particleCount(), 3);
  fountain.Clear();
  EXPECT_EQ(fountain.particleCount(), 0);
  // Clear removes the particles but leaves the emitter running.
  EXPECT_TRUE(fountain.isPlaying());
}

TEST_F(ParticleSystemTest, WithoutPlayOnAwakeNothingHappensUntilPlay) {
  ParticleSystem& idle = Make([](ParticleSystem& s) {
    s.playOnAwake = false;
    s.rate = 50.0f;
    s.burstCount = 4;
  });
  // Long enough for 25 particles at this rate, had it been playing.
  Seconds(0.5f);
  EXPECT_FALSE(idle.isPlaying());
  EXPECT_EQ(idle.particleCount(), 0);
  idle.Play();
  EXPECT_EQ(idle.particleCount(), 4);
}

TEST_F(ParticleSystemTest, TheParticleCountNeverExceedsTheMaximum) {
  ParticleSystem& crowded = Make([](ParticleSystem& s) {
    s.burstCount = 50;
    s.rate = 1000.0f;
    s.maxParticles = 10;
  });
  EXPECT_EQ(crowded.particleCount(), 10);
  // The rate asks for 200 more, but the first ten live for 10 seconds and free no places.
  Seconds(0.2f);
  EXPECT_EQ(crowded.particleCount(), 10);
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDownAndTheyStayInWorldSpace) {
  ParticleSystem& drop = Make([](ParticleSystem& s) {
    s.looping = false;
    s.burstCount = 1;
    s.startSpeed = 0.0f;
    s.gravity = 1.0f;
  });
  drop.transform().SetPosition({5.0f, 0.0f, 0.0f});
  Seconds(0.5f);
  ASSERT_EQ(drop.particleCount(), 1);
  // Emitted at the origin, before the move; falls about g t^2 / 2
  EXPECT_NEAR(drop.particles()[0].position.x, 0.0f, 1e-5f);
  // About -1.23. Moving in steps of 1/60 differs from the exact formula by up to about g t dt / 2
  // = 0.04, which the margin covers.
  EXPECT_NEAR(drop.particles()[0].position.y, -9.81f * 0.25f / 2.0f, 0.06f);
  EXPECT_NEAR(drop.particles()[0].velocity.y, -9.81f * 0.5f, 0.01f);
}

TEST_F(ParticleSystemTest, ShapesAimParticlesAlongTheObjectsForwardOrAllAround) {
  struct Case {
    ParticleShape shape;
    float coneAngle;
    float lowestCosine;
    bool someBackwards;
  };
  // The lowest cosine is the widest angle allowed from the axis: about 0.94 for 20 degrees, 1 for
  // a cone with no opening, and -1 for the sphere, where any direction is valid. The sphere's own
  // angle only switches on the spread check below.
  for (const Case& entry : {Case{ParticleShape::Cone, 20.0f, std::cos(glm::radians(20.0f)), false},
                            Case{ParticleShape::Cone, 0.0f, 1.0f, false},
                            Case{ParticleShape::Sphere, 20.0f, -1.0f, true}}) {
    SCOPED_TRACE(static_cast<int>(entry.shape));
    ParticleSystem& spray = Make([&](ParticleSystem& s) {
      s.shape = entry.shape;
      s.coneAngle = entry.coneAngle;
      s.startSpeed = 2.0f;
      s.burstCount = 200;
    });
    // Pointing up: the cone's axis is the object's +z
    spray.transform().LookAt(spray.transform().position() + glm::vec3(0, 1, 0));
    // The burst made on activation was aimed before the object turned, so it is thrown away and a
    // new one is emitted along the new axis.
    spray.Clear();
    spray.Emit(200);
    glm::vec3 up(0, 1, 0);
    bool backwards = false;
    float spread = 0.0f;
    for (const Particle& particle : spray.particles()) {
      EXPECT_NEAR(glm::length(particle.velocity), 2.0f, 1e-4f);
      // Dividing by the start speed of 2 gives a unit vector, so the dot product is the cosine of
      // the angle to the axis.
      float cosine = glm::dot(particle.velocity / 2.0f, up);
      EXPECT_GE(cosine, entry.lowestCosine - 1e-4f);
      backwards = backwards || cosine < 0.0f;
      spread = std::max(spread, glm::distance(particle.velocity, spray.particles()[0].velocity));
    }
    EXPECT_EQ(backwards, entry.someBackwards);
    if (entry.coneAngle > 0.0f) {
      // Shows that the directions really vary; particles all fired along the axis would pass the
      // cosine check. A cone of 0 degrees is left out because its particles should agree.
      EXPECT_GT(spread, 0.1f);
    }
  }
}

}  // namespace
}  // namespace engine
