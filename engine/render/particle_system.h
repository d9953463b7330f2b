// Particle effects: a burst at the start of each emission cycle and a steady rate while
// emitting, from a sphere or a cone along the object's +z. Particles live in world space. The
// simulation runs in every run, headless too, because game code reads it; only drawing needs GL.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <random>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

// Stored in content as its number: 0 sphere, 1 cone
enum class ParticleShape { Sphere = 0, Cone = 1 };

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  glm::vec4 color{1.0f};
  float size = 1.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
};

class ParticleSystem : public Component {
 public:
  bool playOnAwake = true;
  // A looping system starts a new cycle, with a new burst, every `duration` seconds; a
  // non-looping one emits for one cycle
  bool looping = true;
  float duration = 1.0f;
  // Particles per second while emitting
  float rate = 10.0f;
  int burstCount = 0;
  // Seconds
  float lifetime = 1.0f;
  float startSpeed = 5.0f;
  float startSize = 0.2f;
  glm::vec4 startColor{1.0f};
  // Multiple of the standard gravity, 9.81 downwards
  float gravity = 0.0f;
  ParticleShape shape = ParticleShape::Cone;
  // Half angle of the cone, in degrees
  float coneAngle = 25.0f;
  // Particles start within this distance of the object
  float shapeRadius = 0.0f;
  // At most limits::kParticles are kept, whatever this says
  int maxParticles = 1000;
  // Drawn fading out over each particle's life
  bool fadeOut = true;

  // Starts a cycle with its burst; does nothing while already playing
  void Play();
  // Ends emission; the particles out there live out their lives
  void Stop();
  // Removes every particle at once
  void Clear();
  // Adds particles now, playing or not, up to the maximum
  void Emit(int count);

  // The same for this system and every active one below it, for effects built of several
  void Play(bool withChildren);
  void Clear(bool withChildren);
  // Still emitting or with particles out, here or, with `withChildren`, in an active system
  // below; an effect that answers false has finished
  bool HasLiveParticles(bool withChildren) const;

  // From Play until Stop, or until a non-looping cycle has ended and its last particle died
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  void OnEnable() override;
  // Switched off, an effect ends: particles left frozen in the world would show again, at the old
  // place, when a pooled copy is used elsewhere
  void OnDisable() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("playOnAwake", playOnAwake);
    v("looping", looping);
    v("duration", duration);
    v("rate", rate);
    v("burstCount", burstCount);
    v("lifetime", lifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("gravity", gravity);
    v("shape", shape);
    v("coneAngle", coneAngle);
    v("shapeRadius", shapeRadius);
    v("maxParticles", maxParticles);
    v("fadeOut", fadeOut);
  }

 private:
  float Uniform(float low, float high);
  // A unit direction in the object's own space
  glm::vec3 EmissionDirection();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0.0f;
  float pendingEmission_ = 0.0f;
  // Each system draws from its own generator so that effects never shift the game's random
  // sequence, which a seeded run replays
  std::minstd_rand random_;
};

}  // namespace engine
