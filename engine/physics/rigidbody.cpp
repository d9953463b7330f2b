/*
 * Keeps a body's settings in the component and passes changes on once it belongs to a scene.
 * PhysicsScene, a friend, manages scene_ and entry_, so both are tested before use. While entry_
 * is set, velocities are read from the Bullet body; otherwise the stored fields answer.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object_world.h"

namespace engine {

// Reached without OnDisable only while the world tears its objects down
Rigidbody::~Rigidbody() {
  if (scene_) scene_->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
  mass_ = mass;
  SettingsChanged();
}

void Rigidbody::SetDrag(float drag) {
  drag_ = drag;
  SettingsChanged();
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  SettingsChanged();
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Setting the same value again must not stop a moving body, so the velocities are cleared only
  // on a real change.
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  velocity_ = glm::vec3(0.0f);
  angularVelocity_ = glm::vec3(0.0f);
  SettingsChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  // Motion along newly frozen axes is removed at once rather than left in the stored velocities.
  velocity_ *= ToGlm(LinearFactor(constraints));
  angularVelocity_ *= ToGlm(AngularFactor(constraints));
  SettingsChanged();
}

glm::vec3 Rigidbody::velocity() const {
  return entry_ ? ToGlm(entry_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
  if (isKinematic_) return;
  // The filtered value is stored even with no Bullet body, so a velocity set before joining is not
  // lost.
  velocity_ = velocity * ToGlm(LinearFactor(constraints_));
  if (entry_) entry_->body->setLinearVelocity(ToBullet(velocity_));
}

glm::vec3 Rigidbody::angularVelocity() const {
  return entry_ ? ToGlm(entry_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity) {
  if (isKinematic_) return;
  angularVelocity_ = velocity * ToGlm(AngularFactor(constraints_));
  if (entry_) entry_->body->setAngularVelocity(ToBullet(angularVelocity_));
}

void Rigidbody::OnEnable() {
  // Without a PhysicsWorld service the component just keeps its settings.
  if (auto* physics = objectWorld().service<PhysicsWorld>()) physics->scene().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (scene_) scene_->RemoveBody(*this);
}

void Rigidbody::SettingsChanged() {
  if (scene_) scene_->BodySettingsChanged(*this);
}

}  // namespace engine
