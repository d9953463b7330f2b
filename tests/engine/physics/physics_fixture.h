// A world with helpers to place colliders and bodies and to run fixed steps, for physics tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/world.h"

namespace engine {

// Records the trigger callbacks its object receives as "enter <other>" / "exit <other>"
class TriggerLog : public Component {
 public:
  std::vector<std::string> events;

  void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.name()); }
  void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.name()); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsWorld& physics() { return world.physics(); }

  // Whole fixed steps, one per frame
  void Steps(int count) {
    for (int i = 0; i < count; ++i) world.Step(world.time().fixedDeltaTime);
  }
  // Frames of 1/60 s
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Step(1.0f / 60.0f);
  }

  GameObject& Place(const std::string& name, glm::vec3 position) {
    GameObject& object = world.CreateGameObject(name);
    object.transform().SetPosition(position);
    return object;
  }
  BoxCollider& Box(const std::string& name, glm::vec3 position, glm::vec3 size,
                   bool trigger = false) {
    auto& box = Place(name, position).AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return box;
  }
  SphereCollider& Sphere(const std::string& name, glm::vec3 position, float radius,
                         bool trigger = false) {
    auto& sphere = Place(name, position).AddComponent<SphereCollider>();
    sphere.SetRadius(radius);
    sphere.SetIsTrigger(trigger);
    return sphere;
  }
  // Upright, radius 0.5, height 2
  CapsuleCollider& Capsule(const std::string& name, glm::vec3 position) {
    return Place(name, position).AddComponent<CapsuleCollider>();
  }
  Rigidbody& Body(Component& collider, bool kinematic = false, bool gravity = false) {
    auto& body = collider.gameObject().AddComponent<Rigidbody>();
    body.SetIsKinematic(kinematic);
    body.SetUseGravity(gravity);
    return body;
  }
  TriggerLog& Record(Component& on) { return on.gameObject().AddComponent<TriggerLog>(); }

  World world;
};

}  // namespace engine
