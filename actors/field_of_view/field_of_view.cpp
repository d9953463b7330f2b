#include "actors/field_of_view/field_of_view.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <utility>

#include "actors/base_character.h"
#include "actors/i_hideable.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/fan_query.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/world.h"

namespace {

constexpr float kDegToRad = 0.0174532924f;
constexpr float kRadToDeg = 57.29578f;
// The detection sphere stays this far inside the drawn cone
constexpr float kDetectionInset = 0.5f;

// Turns the physics' automatic transform synchronisation off while it lives, so that a run of
// queries sees the last synchronisation instead of paying one each; then restores the setting
class SyncSuspended {
 public:
  explicit SyncSuspended(engine::PhysicsWorld& physics)
      : settings_(physics.settings()), previous_(settings_.autoSyncTransforms) {
    settings_.autoSyncTransforms = false;
  }
  ~SyncSuspended() { settings_.autoSyncTransforms = previous_; }
  SyncSuspended(const SyncSuspended&) = delete;
  SyncSuspended& operator=(const SyncSuspended&) = delete;

 private:
  engine::PhysicsSettings& settings_;
  bool previous_;
};

// Unit length, or zero for a vector too short to have a direction
glm::vec3 Normalized(glm::vec3 v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

// Degrees between two directions; 0 when either has no length
float AngleBetween(glm::vec3 a, glm::vec3 b) {
  const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denominator < 1e-15f) return 0.0f;
  return std::acos(std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f)) * kRadToDeg;
}

// The nearest whole number, halves to even; a mesh needs at least one ray interval, the step
// divides by it
// Rays cast each frame by one sweep at most: ten a degree all round. Content asking for more
// would stall every frame
constexpr int kMaxRays = 3600;

int RayCount(float rays) {
  const float rounded = std::nearbyint(rays);
  if (!(rounded >= 1.0f)) return 1;
  return rounded < static_cast<float>(kMaxRays) ? static_cast<int>(rounded) : kMaxRays;
}

IHideable* HideableOn(const engine::GameObject& object) {
  for (const auto& component : object.components()) {
    if (auto* hideable = dynamic_cast<IHideable*>(component.get());
        hideable && component->IsAlive())
      return hideable;
  }
  return nullptr;
}

}  // namespace

FieldOfView::FieldOfView() = default;
FieldOfView::~FieldOfView() = default;

void FieldOfView::Awake() {
  viewPoints = {};
}

void FieldOfView::Start() {
  viewMesh = viewMeshFilter ? &viewMeshFilter->OwnMesh() : nullptr;
  if (!viewMesh) return;
  viewMesh->Clear();
  viewMesh->SetName("View Mesh");
}

void FieldOfView::OnEnable() {
  scan_ = StartCoroutine(FindTargetsWithDelay(delayBetweenFOVUpdates));
}

// Only one scan routine runs however often the cone is switched off and on
void FieldOfView::OnDisable() {
  StopCoroutine(std::exchange(scan_, {}));
}

void FieldOfView::LateUpdate() {
  viewMesh = viewMeshFilter ? &viewMeshFilter->OwnMesh() : nullptr;
  if (!viewMesh) return;
  if (visualizeFieldOfView) {
    DrawFieldOfView();
  } else if (!viewMesh->vertices().empty()) {
    viewMesh->Clear();
  }
}

glm::vec3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
  if (!angleIsGlobal) angleInDegrees += transform().eulerAngles().y;
  const float radians = angleInDegrees * kDegToRad;
  return {std::sin(radians), 0.0f, std::cos(radians)};
}

engine::Routine FieldOfView::FindTargetsWithDelay(float delay) {
  while (true) {
    FindVisibleTargets();
    co_await engine::WaitForSeconds{delay};
  }
}

void FieldOfView::FindVisibleTargets() {
  engine::PhysicsWorld& physics = world().physics();
  const glm::vec3 origin = transform().position();
  const glm::vec3 facing = transform().forward();
  std::vector<engine::Ref<engine::Collider>> targets;
  for (engine::Collider* collider :
       physics.OverlapSphere(origin, viewRadius - kDetectionInset, targetMask)) {
    targets.emplace_back(collider);
  }
  const SyncSuspended suspended(physics);
  for (const engine::Ref<engine::Collider>& target : targets) {
    // An earlier sighting's attack may have removed it
    if (!target) continue;
    const glm::vec3 position = target->transform().position();
    const glm::vec3 direction = Normalized(position - origin);
    const float distance = glm::distance(origin, position);
    bool inView = false;
    if (AngleBetween(facing, direction) < viewAngle / 2) {
      if (const auto hit = physics.Raycast(origin, direction, distance, obstacleMask)) {
        engine::Log::Info("Hit info: " + hit->collider->name());
      } else {
        inView = true;
        ReportSighting(*target);
      }
    } else if (hasPeripheralVision && distance < viewRadiusPeripheralVision) {
      inView = !physics.Raycast(origin, direction, distance, obstacleMask);
    }
    if (!target) continue;
    if (IHideable* hideable = HideableOn(target->gameObject())) {
      if (inView) {
        hideable->OnFOVEnter();
      } else {
        hideable->OnFOVLeave();
      }
    }
  }
}

void FieldOfView::ReportSighting(const engine::Collider& target) {
  BaseCharacter* seen = target.GetComponentInParent<BaseCharacter>();
  if (!seen) return;
  if (BaseCharacter* self = GetComponentInParent<BaseCharacter>()) self->Attack(*seen);
}

ViewCastInfo FieldOfView::ViewCast(float globalAngle, float radius) {
  const glm::vec3 direction = DirFromAngle(globalAngle, true);
  if (const auto hit = fan_->Raycast(direction, radius)) {
    return {true, hit->point, hit->distance, globalAngle};
  }
  return {false, origin_ + direction * radius, radius, globalAngle};
}

EdgeInfo FieldOfView::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast, float radius) {
  float minAngle = minViewCast.angle;
  float maxAngle = maxViewCast.angle;
  EdgeInfo edge;
  for (int i = 0; i < edgeResolveIterations; ++i) {
    const float angle = (minAngle + maxAngle) / 2;
    const ViewCastInfo cast = ViewCast(angle, radius);
    const bool thresholdExceeded =
        std::abs(minViewCast.distance - cast.distance) > edgeDstThreshold;
    if (cast.hit == minViewCast.hit && !thresholdExceeded) {
      minAngle = angle;
      edge.pointA = cast.point;
    } else {
      maxAngle = angle;
      edge.pointB = cast.point;
    }
  }
  return edge;
}

void FieldOfView::AddEdge(const ViewCastInfo& previous, const ViewCastInfo& next, float radius) {
  const bool thresholdExceeded = std::abs(previous.distance - next.distance) > edgeDstThreshold;
  if (previous.hit == next.hit && !(previous.hit && next.hit && thresholdExceeded)) return;
  const EdgeInfo edge = FindEdge(previous, next, radius);
  if (edge.pointA != glm::vec3(0.0f)) viewPoints.push_back(edge.pointA);
  if (edge.pointB != glm::vec3(0.0f)) viewPoints.push_back(edge.pointB);
}

void FieldOfView::DrawFieldOfView() {
  viewPoints.clear();
  const int rays = RayCount(viewAngle * static_cast<float>(meshResolution));
  const float step = viewAngle / static_cast<float>(rays);
  const float yaw = transform().eulerAngles().y;
  const bool peripheral =
      hasPeripheralVision && viewAngle < 360.0f && meshResolutionPeripheralVision >= 0;
  origin_ = transform().position();
  {
    engine::PhysicsWorld& physics = world().physics();
    const SyncSuspended suspended(physics);
    const float reach = peripheral ? std::max(viewRadius, viewRadiusPeripheralVision) : viewRadius;
    if (fan_) {
      fan_->Prepare(origin_, reach, obstacleMask);
    } else {
      fan_ = std::make_unique<engine::FanQuery>(physics, origin_, reach, obstacleMask);
    }
    auto sweep = [&](int intervals, float radius, auto angleAt) {
      ViewCastInfo previous;
      for (int i = 0; i <= intervals; ++i) {
        const ViewCastInfo cast = ViewCast(angleAt(i), radius);
        if (i > 0) AddEdge(previous, cast, radius);
        viewPoints.push_back(cast.point);
        previous = cast;
      }
    };
    sweep(rays, viewRadius,
          [&](int i) { return yaw - viewAngle / 2 + step * static_cast<float>(i); });
    if (peripheral) {
      const int intervals = std::clamp(meshResolutionPeripheralVision, 1, kMaxRays);
      sweep(intervals, viewRadiusPeripheralVision, [&](int j) {
        return yaw + viewAngle / 2 +
               (360.0f - viewAngle) * static_cast<float>(j) / static_cast<float>(intervals);
      });
    }
  }

  const glm::mat4 toLocal = transform().worldToLocalMatrix();
  std::vector<glm::vec3> vertices;
  vertices.reserve(viewPoints.size() + 1);
  vertices.emplace_back(0.0f);
  for (const glm::vec3& point : viewPoints) vertices.emplace_back(toLocal * glm::vec4(point, 1.0f));
  std::vector<uint32_t> triangles(3 * (viewPoints.size() - 1));
  for (uint32_t i = 0; i + 1 < viewPoints.size(); ++i) {
    triangles[3 * i] = 0;
    triangles[3 * i + 1] = i + 1;
    triangles[3 * i + 2] = i + 2;
  }
  viewMesh->Clear();
  viewMesh->SetVertices(std::move(vertices));
  viewMesh->SetTriangles(std::move(triangles));
  viewMesh->RecalculateNormals();
}
