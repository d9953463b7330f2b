// The physics of a world: fixed-step simulation of rigid bodies and colliders with trigger
// callbacks, the layer collision matrix, and ray and sphere queries against layer masks.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;
class PhysicsScene;

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// Plain ray casts skip layer 2 ("Ignore Raycast"), as in the engine the content was made for
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

struct PhysicsSettings {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  // Queries first pick up transforms moved by code; off, they see the last synchronisation
  bool autoSyncTransforms = true;
  // Catching up after a long frame stops here; the rest of the backlog is dropped
  int maxStepsPerFrame = 8;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  PhysicsSettings& settings() { return settings_; }

  // Layers 0..31; all pairs collide until told otherwise. Queries ignore the matrix.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // Applies transforms moved by code to bodies and colliders
  void SyncTransforms();

  // A ray starting inside a collider does not hit it
  std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    uint32_t layerMask = kDefaultRaycastLayers,
                                    bool hitTriggers = true);
  // Nearest first
  std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                     uint32_t layerMask = kDefaultRaycastLayers,
                                     bool hitTriggers = true);
  // In the order the colliders joined the physics world
  std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius,
                                       uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  // The same into `found`, reusing its storage
  void OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& found,
                     uint32_t layerMask = kAllLayers, bool hitTriggers = true);

  // Runs the fixed steps that `deltaTime` seconds of scaled time make due, each followed by its
  // trigger callbacks; the world calls this once a frame
  void Simulate(float deltaTime, float fixedDeltaTime);

  // Pairs of solid colliders whose bounds touch, as Bullet keeps them (bounded: PhysicsScene)
  int overlappingPairs() const;

 private:
  friend class Collider;
  friend class FanQuery;
  friend class Rigidbody;

  PhysicsScene& scene() { return *scene_; }

  PhysicsSettings settings_;
  std::unique_ptr<PhysicsScene> scene_;
  double accumulator_ = 0.0;
};

}  // namespace engine
