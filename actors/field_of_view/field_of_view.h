// A character's view cone. A few times a second it looks for characters inside a cone around the
// character's facing, not hidden behind obstacles, reports each to its own character through
// Attack and tells hideables whether they are in view. After every frame it rebuilds a flat fan
// mesh at its own height covering exactly the visible area, cut where rays meet obstacles.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "actors/field_of_view/edge_searches.h"
#include "actors/field_of_view/sweep_directions.h"
#include "actors/field_of_view/view_cast_info.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/scene/component.h"

namespace engine {
class Collider;
class FanQuery;
struct FanHit;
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
  // A ray of the mesh: its world yaw in degrees and DirFromAngle of that yaw, which the sweep
  // works out by rotation
  struct ViewRay {
    float angle;
    glm::vec3 direction;
  };
  // Everything a fan mesh is built from besides the obstacles
  struct FanAim {
    glm::vec3 origin;
    float yaw;
    glm::mat4 toLocal;
    float viewRadius, viewAngle, viewRadiusPeripheralVision, edgeDstThreshold;
    int32_t edgeResolveIterations, meshResolution, meshResolutionPeripheralVision;
    uint32_t obstacleMask;
    bool hasPeripheralVision;

    bool operator==(const FanAim&) const = default;
  };

  // What ViewCast returns for `ray` of reach `radius`, given what the fan met along it
  ViewCastInfo ViewCast(const engine::FanHit& hit, const ViewRay& ray, float radius) const;
  template <class Cast>
  bool StraddlesEdge(const Cast& previous, const Cast& next) const;
  template <class AngleAt>
  void FindEdges(const std::vector<glm::vec3>& directions, AngleAt angleAt, float radius);
  // Appends the sweep's outline to viewPoints, whose first `filled` points stay
  template <class AngleAt>
  void Sweep(const std::vector<glm::vec3>& directions, float radius, AngleAt angleAt,
             size_t& filled);
  void DrawFieldOfView();
  void BuildFanMesh(const glm::mat4& toLocal);
  void FindVisibleTargets();
  engine::Routine FindTargetsWithDelay(float delay);
  void ReportSighting(const engine::Collider& target);

  // The rays of one mesh build, cast from `origin_`
  std::unique_ptr<engine::FanQuery> fan_;
  glm::vec3 origin_{0.0f};
  SweepDirections mainDirections_;
  SweepDirections peripheralDirections_;
  // What the mesh in `viewMesh` was last built from, and its version then
  FanAim built_{};
  const engine::Mesh* builtMesh_ = nullptr;
  uint64_t builtVersion_ = 0;
  glm::vec3 builtNormal_{0.0f};
  // One sweep's rays, answers and edge searches, kept from frame to frame
  std::vector<engine::FanHit> hits_;
  EdgeSearches edges_;
  std::vector<glm::vec3> midDirections_;
  std::vector<engine::FanHit> midHits_;
  // The scan's colliders, kept from scan to scan
  std::vector<engine::Collider*> overlaps_;
  std::vector<engine::Ref<engine::Collider>> targets_;
  engine::CoroutineId scan_;
};
