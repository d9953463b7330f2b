// Where the crew can walk in a level: a nav mesh built as the game builds one for its agents, of
// a flat ground at the level's height round obstacles, eroded by a crewmate's radius, so that a
// gap a crewmate cannot pass is closed.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/nav_mesh.h"

namespace engine {
class Collider;
}

namespace app {

// The colliders' shapes at their poses, as a nav mesh takes obstacles
engine::NavGeometry ObstacleGeometry(const std::vector<const engine::Collider*>& colliders);

class WalkMap {
 public:
  // The ground spans the obstacles and every one of `places`, and a margin round them. Null,
  // with `error` saying why, when no mesh can be built.
  static std::unique_ptr<WalkMap> Build(engine::NavGeometry geometry, float groundHeight,
                                        const std::vector<glm::vec3>& places, float agentRadius,
                                        std::string& error);

  // Whether a crewmate can walk all the way from one point to the other
  bool Reaches(glm::vec3 from, glm::vec3 to) const;
  // Whether the point is within a crewmate's radius of ground a crewmate can stand on
  bool Stands(glm::vec3 point) const;

 private:
  explicit WalkMap(std::unique_ptr<engine::NavMesh> mesh) : mesh_(std::move(mesh)) {}

  std::unique_ptr<engine::NavMesh> mesh_;
};

}  // namespace app
