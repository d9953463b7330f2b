// The triangles that stand for colliders and for the ground when a nav mesh is built.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/nav/nav_mesh.h"

namespace engine {

class Collider;

// Whether a nav mesh takes the collider as an obstacle: enabled, not a trigger, not moved by a
// rigid body and not an agent's own
bool IsStaticObstacle(const Collider& collider);

// The collider's shape at its world pose, as an obstacle; round shapes become eight-sided prisms
// around them
void AddObstacle(const Collider& collider, NavGeometry& geometry);
// A flat rectangle from `min` to `max` on the x-z plane at `height`
void AddGround(glm::vec2 min, glm::vec2 max, float height, NavGeometry& geometry);

}  // namespace engine
