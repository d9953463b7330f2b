// The walkable ground of a level: a flat ground at this object's height with the level's static
// colliders standing on it, turned into a nav mesh once, when the first agent or this component
// starts. Static means enabled, not a trigger, not moved by a rigid body and not an agent's own.
// Built at run time rather than baked into the level file: it takes a few milliseconds for the
// largest level, and a level edited by hand can never carry a mesh that no longer fits it.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <type_traits>

#include "engine/nav/nav_mesh.h"
#include "engine/scene/component.h"

namespace engine {

class FieldReader;

class NavMeshSurface : public Component {
 public:
  // Around the static colliders' footprint when the ground's size is left at 0
  static constexpr float kGroundMargin = 1.0f;
  // Across x or z; the grid's cell count bounds it more closely for small cells
  static constexpr float kMaxGroundSize = 100000.0f;

  NavMeshSettings settings;
  // Across x and z, centred under this object; 0 fits it to the static colliders below
  glm::vec2 groundSize{0.0f};

  // Null when it cannot be built; why is logged once
  const NavMesh* navMesh();
  // Again from the colliders as they stand now
  void Build();

  void Start() override { navMesh(); }

  template <class V>
  void Reflect(V& v) {
    v("agentRadius", settings.agentRadius);
    v("agentHeight", settings.agentHeight);
    v("maxClimb", settings.maxClimb);
    v("maxSlope", settings.maxSlope);
    v("cellSize", settings.cellSize);
    v("cellHeight", settings.cellHeight);
    v("groundSize", groundSize);
    if constexpr (std::is_same_v<V, FieldReader>) Check(v);
  }
  // A value out of its range (kNavSettingRanges) is reported and keeps its default
  void Check(const FieldReader& reader);

 private:
  std::unique_ptr<NavMesh> mesh_;
  bool built_ = false;
};

}  // namespace engine
