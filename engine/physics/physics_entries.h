// What the physics world keeps per registered collider and rigid body, tying the components to
// their Bullet objects. For the physics files only.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

#include "engine/physics/physics_shape.h"
#include "engine/physics/rigidbody.h"

namespace engine {

class Collider;
class Transform;
struct BodyEntry;
struct ColliderEntry;

// What a Bullet collision object stands for; its user pointer points here
struct ObjectInfo {
  // The body it moves with; null for a static collider
  BodyEntry* body = nullptr;
  // Null for a body's compound of solid colliders
  ColliderEntry* collider = nullptr;
  int layer = 0;
  bool trigger = false;
};

struct ColliderEntry {
  Collider* component = nullptr;
  // Order of registration: orders trigger callbacks and query results
  uint64_t id = 0;
  size_t index = 0;
  BodyEntry* body = nullptr;
  bool trigger = false;
  // Waiting to be (re)attached at the next flush
  bool pending = false;
  ShapeGeometry geometry;
  std::unique_ptr<btCollisionShape> shape;
  // Its own collision object when static; a body's solid colliders are children of the body's
  // compound instead, and the triggers riding a body have none
  std::unique_ptr<btCollisionObject> object;
  // Attached: the shape's pose in the body's frame
  btTransform local = btTransform::getIdentity();
  // The object's world matrix and parent when last read, to notice changes made by code
  glm::mat4 seen{0.0f};
  const Transform* parent = nullptr;
  ObjectInfo info;
};

struct BodyEntry {
  Rigidbody* component = nullptr;
  size_t index = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  // In the order of the compound's children. A body with one solid collider collides with that
  // shape itself, sparing Bullet the compound's per-pair work; its Bullet frame then sits at the
  // shape, `frame` away from the object's pose.
  std::vector<ColliderEntry*> solids;
  bool direct = false;
  btTransform frame = btTransform::getIdentity();
  std::vector<ColliderEntry*> triggers;
  bool kinematic = false;
  bool shapeDirty = false;
  glm::mat4 seen{0.0f};
  ObjectInfo info;
};

// The pose of the body's object, which the frame separates from Bullet's pose of the body
inline btTransform ObjectPose(const BodyEntry& body) {
  return body.body->getWorldTransform() * body.frame.inverse();
}

inline const ObjectInfo& InfoOf(const btCollisionObject& object) {
  return *static_cast<const ObjectInfo*>(object.getUserPointer());
}

inline const ObjectInfo& InfoOf(const btBroadphaseProxy* proxy) {
  return InfoOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Layers outside 0..31 collide and are queried as the default layer
inline int ValidLayer(int layer) {
  return layer >= 0 && layer < 32 ? layer : 0;
}

// Per axis, 0 where the constraints freeze motion
inline btVector3 LinearFactor(RigidbodyConstraints constraints) {
  return {HasConstraint(constraints, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
          HasConstraint(constraints, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
          HasConstraint(constraints, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}
inline btVector3 AngularFactor(RigidbodyConstraints constraints) {
  return {HasConstraint(constraints, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
          HasConstraint(constraints, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
          HasConstraint(constraints, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

}  // namespace engine
