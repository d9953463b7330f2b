// What the despawner needs of a particle effect component other than the engine's particle
// system, which it watches directly.
#pragma once

namespace Orvane::Core::Runtime::Pool {

class IParticleEffect {
 public:
  virtual ~IParticleEffect() = default;
  // Whether any particle is still alive, in this effect and, with `withChildren`, those below it.
  // Not named IsAlive: that would hide the object's own liveness test
  virtual bool HasLiveParticles(bool withChildren) const = 0;
  virtual void Play(bool withChildren) = 0;
  // Removes every particle at once
  virtual void Clear(bool withChildren) = 0;
};

}  // namespace Orvane::Core::Runtime::Pool
