// A rigid body: the object and the colliders below it move as one, either pushed by the physics
// world (dynamic) or following their transform (kinematic). Setting the transform by code moves
// the body there; after each fixed step a dynamic body writes its pose back to the transform.
#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/component.h"

namespace engine {

class PhysicsScene;
struct BodyEntry;

// Bit values as in the content format
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<int>(set) & static_cast<int>(flags)) == static_cast<int>(flags);
}

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  // Per second: without other forces the velocity decays as e^(-drag × t)
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // Becoming kinematic, or dynamic again, starts the body at rest
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);

  // World units per second; frozen axes read and stay 0, a kinematic body ignores the setters
  glm::vec3 velocity() const;
  void SetVelocity(glm::vec3 velocity);
  // Radians per second around the world axes
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(glm::vec3 velocity);

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Reflect(V& v) {
    v("mass", mass_);
    v("drag", drag_);
    v("angularDrag", angularDrag_);
    v("useGravity", useGravity_);
    v("isKinematic", isKinematic_);
    v("constraints", constraints_);
  }

 private:
  friend class PhysicsScene;

  void SettingsChanged();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  // Kept while the body is out of the physics world and applied when it joins
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  PhysicsScene* scene_ = nullptr;
  BodyEntry* entry_ = nullptr;
};

}  // namespace engine
