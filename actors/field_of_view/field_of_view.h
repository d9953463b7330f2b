// A character's view cone. A few times a second it looks for characters inside a cone around the
// character's facing, not hidden behind obstacles, reports each to its own character through
// Attack and tells hideables whether they are in view. After every frame it rebuilds a flat fan
// mesh at its own height covering exactly the visible area, cut where rays meet obstacles.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "actors/field_of_view/edge_info.h"
#include "actors/field_of_view/view_cast_info.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/scene/component.h"

namespace engine {
class Collider;
class FanQuery;
}  // namespace engine

class FieldOfView : public engine::Component {
 public:
  float viewRadius = 50.0f;
  // Degrees, the full opening, centred on the facing
  float viewAngle = 90.0f;
  // The rest of the circle is watched too, at the shorter radius below
  bool hasPeripheralVision = false;
  float viewRadiusPeripheralVision = 10.0f;
  // Bisection steps locating an obstacle edge between two rays
  int32_t edgeResolveIterations = 1;
  // Two hitting rays further apart than this straddle an edge
  float edgeDstThreshold = 0.0f;
  // Seconds between scans, read when the cone is enabled
  float delayBetweenFOVUpdates = 0.2f;
  uint32_t targetMask = 0;
  uint32_t obstacleMask = 0;
  bool visualizeFieldOfView = true;
  // Mesh rays per degree of the cone
  int32_t meshResolution = 10;
  // Mesh ray intervals behind the cone
  int32_t meshResolutionPeripheralVision = 10;
  engine::Ref<engine::MeshFilter> viewMeshFilter;
  // The mesh holder's own mesh, "View Mesh"; null without a holder
  engine::Mesh* viewMesh = nullptr;
  // World-space outline of the last mesh
  std::vector<glm::vec3> viewPoints;
  // Not read by the game
  bool IsEnable = false;

  FieldOfView();
  ~FieldOfView() override;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  // A horizontal unit vector at `angleInDegrees` of yaw, added to the cone's own yaw unless global
  glm::vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

  template <class V>
  void Reflect(V& v) {
    v("viewRadius", viewRadius);
    v("viewAngle", viewAngle);
    v("hasPeripheralVision", hasPeripheralVision);
    v("viewRadiusPeripheralVision", viewRadiusPeripheralVision);
    v("edgeResolveIterations", edgeResolveIterations);
    v("edgeDstThreshold", edgeDstThreshold);
    v("delayBetweenFOVUpdates", delayBetweenFOVUpdates);
    v("targetMask", targetMask);
    v("obstacleMask", obstacleMask);
    v("visualizeFieldOfView", visualizeFieldOfView);
    v("meshResolution", meshResolution);
    v("meshResolutionPeripheralVision", meshResolutionPeripheralVision);
    v("viewMeshFilter", viewMeshFilter);
    v("IsEnable", IsEnable);
  }

 private:
  ViewCastInfo ViewCast(float globalAngle, float radius);
  EdgeInfo FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast, float radius);
  // Appends the points of an edge between two neighbouring rays, if they straddle one
  void AddEdge(const ViewCastInfo& previous, const ViewCastInfo& next, float radius);
  void DrawFieldOfView();
  void FindVisibleTargets();
  engine::Routine FindTargetsWithDelay(float delay);
  void ReportSighting(const engine::Collider& target);

  // The rays of one mesh build, cast from `origin_`
  std::unique_ptr<engine::FanQuery> fan_;
  glm::vec3 origin_{0.0f};
  engine::CoroutineId scan_;
};
