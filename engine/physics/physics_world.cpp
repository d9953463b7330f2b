/*
 * Forwards layer rules, transform syncing and queries to the PhysicsScene it owns, and turns
 * variable frame times into fixed steps. Simulate() banks each frame's time in accumulator_,
 * spends it in whole steps of the scene and carries the remainder to the next frame.
 */
#include "engine/physics/physics_world.h"

#include <cmath>

#include "engine/physics/physics_scene.h"

namespace engine {

// settings_ is declared before scene_, so it is already initialised when the scene receives it;
// swapping the two members would break that.
PhysicsWorld::PhysicsWorld() : scene_(std::make_unique<PhysicsScene>(settings_)) {}

// Defaulted here because the header only forward-declares PhysicsScene, and unique_ptr needs the
// complete type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  scene_->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  return scene_->GetIgnoreLayerCollision(layerA, layerB);
}

void PhysicsWorld::SyncTransforms() {
  scene_->SyncTransforms();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance, uint32_t layerMask,
                                                bool hitTriggers) {
  return scene_->Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 bool hitTriggers) {
  return scene_->RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius,
                                                   uint32_t layerMask, bool hitTriggers) {
  std::vector<Collider*> found;
  scene_->OverlapSphere(center, radius, layerMask, hitTriggers, found);
  return found;
}

void PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& found,
                                 uint32_t layerMask, bool hitTriggers) {
  scene_->OverlapSphere(center, radius, layerMask, hitTriggers, found);
}

int PhysicsWorld::overlappingPairs() const {
  return scene_->overlappingPairs();
}

void PhysicsWorld::Simulate(float deltaTime, float fixedDeltaTime) {
  // Also rejects NaN. A zero step would never drain accumulator_, and the fmod below would turn it
  // into NaN.
  if (!(fixedDeltaTime > 0.0f)) return;
  // Frames that add up to whole steps run all of them despite rounding
  const double slack = fixedDeltaTime * 1e-4;
  // With a step of 0.02, a 0.05 frame runs two steps and leaves 0.01 for later.
  accumulator_ += deltaTime;
  int steps = 0;
  while (accumulator_ + slack >= fixedDeltaTime && steps < settings_.maxStepsPerFrame) {
    scene_->Step(fixedDeltaTime);
    accumulator_ -= fixedDeltaTime;
    ++steps;
  }
  // Still due after the step limit: 0.21 banked at 0.02 with 8 steps leaves 0.05, cut to 0.01 so
  // only the part step survives.
  if (accumulator_ + slack >= fixedDeltaTime)
    accumulator_ = std::fmod(accumulator_, fixedDeltaTime);
}

}  // namespace engine
