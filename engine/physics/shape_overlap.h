// Whether two collider shapes overlap, decided exactly from their geometry: trigger contacts come
// from here. Spheres and capsules are segments with a radius; boxes are tested by separating
// axes. For the physics files only.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_shape.h"

namespace engine {

// Touching counts as overlapping
bool ShapesOverlap(const ShapeGeometry& a, const btTransform& poseA, const ShapeGeometry& b,
                   const btTransform& poseB);

}  // namespace engine
