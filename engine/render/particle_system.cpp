/*
 * Simulates particles step by step, with two flags for the state: emitting_ ends with the last
 * cycle, playing_ only when the last particle has died as well. Play sets both and fires the first
 * burst; Update then moves and removes particles before it emits, so new ones first move a frame
 * later. Bursts, the steady rate and outside calls all add particles through Emit, which keeps the
 * limit.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/time.h"
#include "engine/scene/content_limits.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

constexpr float kStandardGravity = 9.81f;

}  // namespace

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop();
  Clear();
}

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0.0f;
  pendingEmission_ = 0.0f;
  Emit(burstCount);
}

void ParticleSystem::Stop() {
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Play(bool withChildren) {
  if (!withChildren) return Play();
  for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>()) {
    system->Play();
  }
}

void ParticleSystem::Clear(bool withChildren) {
  if (!withChildren) return Clear();
  for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>()) {
    system->Clear();
  }
}

bool ParticleSystem::HasLiveParticles(bool withChildren) const {
  if (playing_ || !particles_.empty()) return true;
  if (!withChildren) return false;
  for (const ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>()) {
    if (system->playing_ || !system->particles_.empty()) return true;
  }
  return false;
}

float ParticleSystem::Uniform(float low, float high) {
  return std::uniform_real_distribution<float>(low, high)(random_);
}

glm::vec3 ParticleSystem::EmissionDirection() {
  float azimuth = Uniform(0.0f, glm::two_pi<float>());
  // At 25 degrees z runs from about 0.906 to 1; at 0 it is always 1, straight ahead, and at 180
  // the cone becomes the whole sphere.
  float lowest = shape == ParticleShape::Cone
                     ? std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)))
                     : -1.0f;
  // Uniform over the spherical cap around +z that the shape allows
  float z = Uniform(lowest, 1.0f);
  // Rounding could push the difference just below zero, and its root would be NaN.
  float across = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {across * std::cos(azimuth), across * std::sin(azimuth), z};
}

void ParticleSystem::Emit(int count) {
  // Content may ask for any number; memory holds a bounded one
  const int capacity = std::clamp(maxParticles, 0, limits::kParticles);
  // With room for 1000 and 990 alive, a request for 30 gives 10. The inner minimum keeps the room
  // at zero when maxParticles has been lowered below the live count.
  count = std::min(count, capacity - std::min(particleCount(), capacity));
  if (count <= 0) return;
  glm::vec3 origin = transform().position();
  glm::quat rotation = transform().rotation();
  for (int i = 0; i < count; ++i) {
    glm::vec3 direction = EmissionDirection();
    glm::vec3 offset(0.0f);
    if (shapeRadius > 0.0f) {
      // A sphere emits from its volume outwards; a cone from a disc across its base
      float reach = shapeRadius * std::cbrt(Uniform(0.0f, 1.0f));
      if (shape == ParticleShape::Sphere) {
        // The cube root spreads the starts evenly through the volume: an eighth of them fall
        // within half the radius.
        offset = direction * reach;
      } else {
        float azimuth = Uniform(0.0f, glm::two_pi<float>());
        // In a disc the square root does this: a quarter fall within half the radius.
        offset = glm::vec3(std::cos(azimuth), std::sin(azimuth), 0.0f) *
                 (shapeRadius * std::sqrt(Uniform(0.0f, 1.0f)));
      }
    }
    Particle particle;
    particle.position = origin + rotation * offset;
    particle.velocity = rotation * direction * startSpeed;
    particle.color = startColor;
    particle.size = startSize;
    particle.lifetime = lifetime;
    particles_.push_back(particle);
  }
}

void ParticleSystem::Update() {
  float delta = time().deltaTime;
  glm::vec3 fall(0.0f, -kStandardGravity * gravity * delta, 0.0f);
  for (Particle& particle : particles_) {
    particle.age += delta;
    particle.velocity += fall;
    particle.position += particle.velocity * delta;
  }
  // Done before emission, so the places of dead particles can be filled in the same frame.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    cycleTime_ += delta;
    // The fraction is carried over: at rate 10 and 0.016 s a frame adds 0.16, so the seventh
    // reaches 1.12, emits one and keeps 0.12.
    pendingEmission_ += rate * delta;
    int due = static_cast<int>(pendingEmission_);
    pendingEmission_ -= static_cast<float>(due);
    Emit(due);
    if (cycleTime_ >= duration) {
      if (!looping) {
        emitting_ = false;
      } else if (duration > 0.0f) {
        // The overshoot counts towards the next cycle: 1.02 s of a 1 s cycle leaves 0.02. A frame
        // spanning several cycles still fires one burst.
        cycleTime_ = std::fmod(cycleTime_, duration);
        Emit(burstCount);
      }
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
