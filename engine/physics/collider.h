// Base of the collider components: a shape that the physics world collides, reports to trigger
// callbacks and finds in queries. It moves with the nearest rigid body up the hierarchy and is
// static when there is none; enabling and activation add it to the world and remove it.
#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/component.h"

namespace engine {

class PhysicsScene;
class Rigidbody;
struct ColliderEntry;

// Dimensions as authored, before the object's scale applies
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  float radius = 0.5f;
  // Capsule: total length along `direction` (0 = x, 1 = y, 2 = z), caps included
  float height = 2.0f;
  int direction = 1;
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // In the object's local space
  glm::vec3 center() const { return center_; }
  void SetCenter(glm::vec3 center);
  // The body this collider moves with; null when it is static or not in the physics world
  Rigidbody* attachedRigidbody() const;
  virtual ColliderShape shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Reflect(V& v) {
    v("isTrigger", isTrigger_);
    v("center", center_);
  }

 protected:
  // Subclasses call this after a dimension changed, so that the physics world rebuilds the shape
  void ShapeChanged();

 private:
  friend class PhysicsScene;

  bool isTrigger_ = false;
  glm::vec3 center_{0.0f};
  PhysicsScene* scene_ = nullptr;
  ColliderEntry* entry_ = nullptr;
};

}  // namespace engine
