// Many horizontal rays from one origin, as a view cone casts them every frame. Preparing gathers
// the colliders the rays can reach once and sorts them into direction bins, nearest first; each
// ray then tests only the few in its direction. The answers are PhysicsWorld::Raycast's, ray for
// ray.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>

#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class FanQuery {
 public:
  FanQuery(PhysicsWorld& physics, glm::vec3 origin, float maxDistance,
           uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = true);
  ~FanQuery();
  FanQuery(const FanQuery&) = delete;
  FanQuery& operator=(const FanQuery&) = delete;

  // Aims the query anew, reusing its buffers. Synchronises transforms first when the physics
  // settings ask for it, as every query does; the rays then see the physics state of that moment
  // until a collider is added, removed or moved, when the next ray gathers again. Layers are
  // read here: prepare again after changing one.
  void Prepare(glm::vec3 origin, float maxDistance, uint32_t layerMask = kDefaultRaycastLayers,
               bool hitTriggers = true);

  // PhysicsWorld::Raycast from the prepared origin. Rays that are not horizontal or reach past
  // the prepared distance take the general path.
  std::optional<RaycastHit> Raycast(glm::vec3 direction, float maxDistance);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
