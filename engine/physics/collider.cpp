/*
 * Passes a collider's enabling, disabling and shape changes on to its physics scene. While scene_
 * is null the setters only store their values.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object_world.h"

namespace engine {

// Reached without OnDisable only while the world tears its objects down
Collider::~Collider() {
  if (scene_) scene_->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  // An unchanged flag spares the scene a needless update.
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(glm::vec3 center) {
  center_ = center;
  ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  return scene_ ? scene_->AttachedBody(*this) : nullptr;
}

void Collider::OnEnable() {
  // Without a PhysicsWorld service the collider joins no scene, and attachedRigidbody() stays
  // null.
  if (auto* physics = objectWorld().service<PhysicsWorld>()) physics->scene().AddCollider(*this);
}

void Collider::OnDisable() {
  if (scene_) scene_->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
  if (scene_) scene_->ColliderChanged(*this);
}

}  // namespace engine
