// A level root with static colliders and agents below it, run in frames of 1/60 s, for the
// navigation tests.
#pragma once

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/world.h"

namespace engine {

// Counts its arrivals
class CountingAgent : public NavAgent {
 public:
  int arrivals = 0;

 protected:
  void OnTargetReached() override { ++arrivals; }
};

// Public, so that the cases of a table can place their own obstacles
class NavTest : public ::testing::Test {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  GameObject& Place(const std::string& name, glm::vec3 position, GameObject* parent = nullptr) {
    GameObject& object =
        world.CreateGameObject(name, parent ? &parent->transform() : &level.transform());
    object.transform().SetPosition(position);
    return object;
  }
  BoxCollider& Wall(const std::string& name, glm::vec3 position, glm::vec3 size) {
    auto& box = Place(name, position).AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
  }
  // Four walls 1 high around a square of `inner` across, centred at `center`
  void Room(const std::string& name, glm::vec3 center, float inner) {
    const float offset = inner * 0.5f + 0.5f;
    const float length = inner + 2.0f;
    Wall(name + "N", center + glm::vec3(0, 0.5f, offset), {length, 1, 1});
    Wall(name + "S", center + glm::vec3(0, 0.5f, -offset), {length, 1, 1});
    Wall(name + "E", center + glm::vec3(offset, 0.5f, 0), {1, 1, length});
    Wall(name + "W", center + glm::vec3(-offset, 0.5f, 0), {1, 1, length});
  }
  CountingAgent& Agent(glm::vec3 position, float speed = 4.0f) {
    auto& agent = Place("Agent", position).AddComponent<CountingAgent>();
    agent.speed = speed;
    return agent;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Step(kFrame);
  }
  glm::vec3 Position(const Component& component) { return component.transform().position(); }
  // Across the floor only
  static float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
  }

  World world;
  GameObject& level = world.CreateGameObject("Level");
};

}  // namespace engine
