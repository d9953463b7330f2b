// Keeps an effect model's rest pose: the rigid bodies below it are put back, at rest, whenever
// the effect is disabled, so a pooled effect used again starts from that pose.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"

class CharactorRagdoll : public engine::Component {
 public:
  void Awake() override;
  void OnDisable() override;

 private:
  // The active bodies found below when created, with their local poses then
  std::vector<engine::Ref<engine::Rigidbody>> rig;
  std::vector<glm::vec3> posrig;
  std::vector<glm::vec3> eulerrig;
};
