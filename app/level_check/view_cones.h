// The guards' view cones as the level starts: the reach and opening each cone is authored with,
// the facings a sweeping guard turns its cone through, and walls on the cone's obstacle layers
// cutting its sight, as the cone's own scan has them.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/nav/nav_mesh.h"

class FieldOfView;
class ImposterHandler;

namespace engine {
class PhysicsWorld;
}

namespace app {

struct LevelParts;

struct ViewCone {
  const ImposterHandler* guard = nullptr;
  const FieldOfView* cone = nullptr;
  glm::vec3 origin{0.0f};
  // Unit vectors the cone faces: one for a guard that stands still, the sweep's for one that
  // turns, a degree apart at most
  std::vector<glm::vec3> facings;
  float radius = 0.0f;
  // Half the opening, in degrees
  float halfAngle = 0.0f;
  uint32_t obstacleMask = 0;
};

// The cones of the level's guards
std::vector<ViewCone> FindViewCones(const LevelParts& parts);

// Whether the cone, at one of its facings, sees the point: within its reach and opening, with
// nothing on its obstacle layers in between
bool Sees(const ViewCone& cone, glm::vec3 point, engine::PhysicsWorld& physics);

// The ground the cone can see at any of its facings as a flat obstacle at `height`, low enough
// that no crewmate walks under it
void AddSeenGround(const ViewCone& cone, float height, engine::PhysicsWorld& physics,
                   engine::NavGeometry& geometry);

}  // namespace app
