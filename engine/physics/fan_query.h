// Many horizontal rays from one origin, as a view cone casts them every frame. Preparing gathers
// the colliders the rays can reach once and works out, direction by direction, which of them can
// be the nearest: over most directions a single upright box face that every other collider lies
// clearly behind, answered with one division; near corners, outlines and near-ties the few
// candidates are tested in full. The answers are PhysicsWorld::Raycast's, ray for ray.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <span>

#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

// The yaws, in degrees, of the rays a fan will cast: from `firstYaw` turning through `span`
struct FanWindow {
  float firstYaw = 0.0f;
  float span = 360.0f;
};

// What a ray of a batch met: the hit's distance and point, if it hit
struct FanHit {
  bool hit = false;
  float distance = 0.0f;
  glm::vec3 point{0.0f};
};

class FanQuery {
 public:
  FanQuery(PhysicsWorld& physics, glm::vec3 origin, float maxDistance,
           uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = true,
           FanWindow window = {});
  ~FanQuery();
  FanQuery(const FanQuery&) = delete;
  FanQuery& operator=(const FanQuery&) = delete;

  // Aims the query anew, reusing its buffers. Synchronises transforms first when the physics
  // settings ask for it, as every query does; the rays then see the physics state of that moment
  // until a collider is added, removed or moved, when the next ray gathers again. Layers are
  // read here: prepare again after changing one. False when every ray answers as it did after
  // the last preparation: the same origin, reach and layers, a window the last partition covers
  // (it reaches a little past its own), and the same colliders in reach, where they were.
  bool Prepare(glm::vec3 origin, float maxDistance, uint32_t layerMask = kDefaultRaycastLayers,
               bool hitTriggers = true, FanWindow window = {});

  // PhysicsWorld::Raycast from the prepared origin. Rays that are not horizontal, reach past the
  // prepared distance or leave the window take the general path.
  std::optional<RaycastHit> Raycast(glm::vec3 direction, float maxDistance);
  // Raycast along each of `directions` into `hits`, a ray for a hit: the same answers, without
  // the colliders and normals, worked out in blocks
  void Raycast(std::span<const glm::vec3> directions, float maxDistance, std::span<FanHit> hits);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
