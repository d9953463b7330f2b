// Collider geometry at world scale, the Bullet shape built from it, and exact ray and sphere
// tests against it. Queries use these tests rather than Bullet's, whose collision margins let
// rays graze past box corners and shift hit distances.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <glm/vec3.hpp>
#include <memory>
#include <optional>

#include "engine/physics/collider.h"

namespace engine {

struct ShapeGeometry {
  ColliderShape::Kind kind = ColliderShape::Kind::Box;
  btVector3 halfExtents{0.5f, 0.5f, 0.5f};
  btScalar radius = 0.5f;
  // Capsule: half the distance between the centres of its caps, along local axis `axis`
  btScalar halfHeight = 0.5f;
  int axis = 1;

  bool NearlyEquals(const ShapeGeometry& other) const;
};

// `lossyScale` is the object's world scale; the result is centred on the shape's own origin
ShapeGeometry ScaledGeometry(const ColliderShape& shape, glm::vec3 lossyScale);
std::unique_ptr<btCollisionShape> BuildShape(const ShapeGeometry& geometry);

struct ShapeRayHit {
  btScalar distance;
  btVector3 normal;
};

// `direction` is a unit vector; a ray that starts inside the shape does not hit it
std::optional<ShapeRayHit> RayShape(const ShapeGeometry& geometry, const btTransform& pose,
                                    const btVector3& origin, const btVector3& direction,
                                    btScalar maxDistance);
// RayShape with the origin and direction already in the shape's frame (`pose.inverse()` applied),
// so that rays sharing an origin convert it once; the answers are RayShape's to the bit
std::optional<ShapeRayHit> RayShapeLocal(const ShapeGeometry& geometry, const btMatrix3x3& basis,
                                         const btVector3& localOrigin,
                                         const btVector3& localDirection, btScalar maxDistance);

// A world-aligned box around the shape, a little larger than it so that rounding never puts a
// hit outside
struct ShapeBounds {
  btVector3 min;
  btVector3 max;
};
ShapeBounds BoundsOf(const ShapeGeometry& geometry, const btTransform& pose);
// Touching counts as meeting; NaN bounds meet nothing
inline bool BoundsMeet(const ShapeBounds& a, const ShapeBounds& b) {
  return a.min.x() <= b.max.x() && a.max.x() >= b.min.x() && a.min.y() <= b.max.y() &&
         a.max.y() >= b.min.y() && a.min.z() <= b.max.z() && a.max.z() >= b.min.z();
}
// Touching counts as overlapping
bool SphereOverlapsShape(const ShapeGeometry& geometry, const btTransform& pose,
                         const btVector3& center, btScalar radius);

}  // namespace engine
