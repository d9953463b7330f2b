// Walks its object over a nav mesh towards `target`, or towards a point set by code, and stops
// `stoppingDistance` short of the end. The mesh is that of the nearest NavMeshSurface on the
// object or above it; without one, the hierarchy's root gets one, so that a level needs nothing
// more than its agents.
#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "engine/nav/nav_mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class NavMeshSurface;

class NavAgent : public Component {
 public:
  // A target that moves further than this is walked to anew
  static constexpr float kRepathDistance = 0.1f;

  // The destination follows it while it is set
  Ref<Transform> target;
  // World units per second
  float speed = 3.5f;
  // Along the path
  float stoppingDistance = 0.0f;
  // Face the way it walks
  bool updateRotation = true;

  // From now on walks to `point` instead of to `target`
  void SetDestination(glm::vec3 point);
  std::optional<glm::vec3> destination() const { return destination_; }
  // Within `stoppingDistance` of the end of a complete path
  bool reachedDestination() const { return reached_; }
  NavPathStatus pathStatus() const { return path_.status; }
  // Along the path still to walk; 0 without one
  float remainingDistance() const;

  void Start() override;
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("target", target);
    v("speed", speed);
    v("stoppingDistance", stoppingDistance);
    v("updateRotation", updateRotation);
  }

 protected:
  // Runs once each time the agent arrives
  virtual void OnTargetReached() {}

 private:
  void Plan();
  void Walk(float deltaTime);
  glm::vec3 Foot() const;

  Ref<NavMeshSurface> surface_;
  std::optional<glm::vec3> destination_;
  bool needsPlan_ = false;
  NavPath path_;
  // The corner walked towards
  size_t next_ = 1;
  // How far above the mesh the object's origin rides
  float heightOffset_ = 0.0f;
  bool placed_ = false;
  bool reached_ = false;
  bool reportedOffMesh_ = false;
};

}  // namespace engine
