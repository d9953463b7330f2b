#include "actors/field_of_view/field_of_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <utility>

#include "actors/base_character.h"
#include "actors/i_hideable.h"
#include "engine/base/euler.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/fan_query.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/world.h"

namespace {

// The edge searches' mid directions are worked out this many at a time
constexpr size_t kBlock = 64;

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
  return std::acos(std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f)) * engine::kRadToDeg;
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
  const float radians = angleInDegrees * engine::kDegToRad;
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
  physics.OverlapSphere(origin, viewRadius - kDetectionInset, overlaps_, targetMask);
  targets_.assign(overlaps_.begin(), overlaps_.end());
  const SyncSuspended suspended(physics);
  for (const engine::Ref<engine::Collider>& target : targets_) {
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
  targets_.clear();
}

void FieldOfView::ReportSighting(const engine::Collider& target) {
  BaseCharacter* seen = target.GetComponentInParent<BaseCharacter>();
  if (!seen) return;
  if (BaseCharacter* self = GetComponentInParent<BaseCharacter>()) self->Attack(*seen);
}

ViewCastInfo FieldOfView::ViewCast(const engine::FanHit& hit, const ViewRay& ray,
                                   float radius) const {
  if (hit.hit) return {true, hit.point, hit.distance, ray.angle};
  return {false, origin_ + ray.direction * radius, radius, ray.angle};
}

// The edge rule between two neighbouring rays
template <class Cast>
bool FieldOfView::StraddlesEdge(const Cast& previous, const Cast& next) const {
  const bool thresholdExceeded = std::abs(previous.distance - next.distance) > edgeDstThreshold;
  // Without branches: most neighbours straddle one at one threshold, few at another
  return (previous.hit != next.hit) | (previous.hit & next.hit & thresholdExceeded);
}

// FindEdge for every edge of the sweep side by side: one bisection step of all of them per
// batch of rays. Each compares with the earlier ray of its pair, never a bisection result. The
// first step starts from the sweep's own rays; the bounds are kept only for the steps after it.
template <class AngleAt>
void FieldOfView::FindEdges(const std::vector<glm::vec3>& directions, AngleAt angleAt,
                            float radius) {
  EdgeSearches& s = edges_;
  const size_t count = s.size();
  midDirections_.resize(count);
  midHits_.resize(count);
  for (int step = 0; step < edgeResolveIterations; ++step) {
    const bool first = step == 0, last = step + 1 == edgeResolveIterations;
    if (first) {
      for (size_t e = 0; e < count; ++e) {
        const auto ray = static_cast<int>(s.ray[e]);
        s.lowAngle[e] = angleAt(ray - 1);
        s.highAngle[e] = angleAt(ray);
      }
    }
    // Between rays less than a quarter turn apart the mean of their directions points half way:
    // glm::normalize of their sum, written out so that it runs in vector code, a block at a time
    for (size_t base = 0; base < count; base += kBlock) {
      const size_t n = std::min(kBlock, count - base);
      std::array<float, kBlock> xs, ys, zs;
      if (first) {
        for (size_t k = 0; k < n; ++k) {
          const uint32_t ray = s.ray[base + k];
          const glm::vec3 sum = directions[ray - 1] + directions[ray];
          xs[k] = sum.x;
          ys[k] = sum.y;
          zs[k] = sum.z;
        }
      } else {
        for (size_t k = 0; k < n; ++k) {
          const size_t e = base + k;
          xs[k] = s.lowX[e] + s.highX[e];
          ys[k] = s.lowY[e] + s.highY[e];
          zs[k] = s.lowZ[e] + s.highZ[e];
        }
      }
      for (size_t k = 0; k < n; ++k) {
        const float x = xs[k], y = ys[k], z = zs[k];
        const float scale = 1.0f / std::sqrt(x * x + y * y + z * z);
        xs[k] = x * scale;
        ys[k] = y * scale;
        zs[k] = z * scale;
      }
      for (size_t k = 0; k < n; ++k) midDirections_[base + k] = {xs[k], ys[k], zs[k]};
    }
    for (size_t e = 0; e < count; ++e) {
      if (!(std::abs(s.highAngle[e] - s.lowAngle[e]) < 90.0f)) {
        midDirections_[e] = DirFromAngle((s.lowAngle[e] + s.highAngle[e]) / 2, true);
      }
    }
    fan_->Raycast(midDirections_, radius, midHits_);
    for (size_t e = 0; e < count; ++e) {
      const uint32_t ray = s.ray[e];
      const engine::FanHit& minViewCast = hits_[ray - 1];
      const glm::vec3 direction = midDirections_[e];
      const ViewCastInfo cast =
          ViewCast(midHits_[e], {(s.lowAngle[e] + s.highAngle[e]) / 2, direction}, radius);
      const bool thresholdExceeded =
          std::abs(minViewCast.distance - cast.distance) > edgeDstThreshold;
      const bool below = (cast.hit == minViewCast.hit) & !thresholdExceeded;
      EdgeInfo& edge = s.edge[e];
      (below ? edge.pointA : edge.pointB) = cast.point;
      if (last) continue;
      const glm::vec3 low = below   ? direction
                            : first ? directions[ray - 1]
                                    : glm::vec3(s.lowX[e], s.lowY[e], s.lowZ[e]);
      const glm::vec3 high = !below  ? direction
                             : first ? directions[ray]
                                     : glm::vec3(s.highX[e], s.highY[e], s.highZ[e]);
      (below ? s.lowAngle[e] : s.highAngle[e]) = cast.angle;
      s.lowX[e] = low.x;
      s.lowY[e] = low.y;
      s.lowZ[e] = low.z;
      s.highX[e] = high.x;
      s.highY[e] = high.y;
      s.highZ[e] = high.z;
    }
  }
}

// Ray i at the yaw angleAt(i), along directions[i]. The rays are cast all at once, each
// answering as it would alone; then the edge rule runs between each two neighbours, and the
// edge searches run side by side; the outline takes their points in the order of the rays.
template <class AngleAt>
void FieldOfView::Sweep(const std::vector<glm::vec3>& directions, float radius, AngleAt angleAt,
                        size_t& filled) {
  const size_t rays = directions.size();
  hits_.resize(rays);
  fan_->Raycast(directions, radius, hits_);
  EdgeSearches& s = edges_;
  s.ray.clear();
  for (size_t i = 0; i < rays; ++i) {
    // What ViewCast makes of a miss, but for the angle, worked out for the few edges alone
    if (!hits_[i].hit) {
      hits_[i].point = origin_ + directions[i] * radius;
      hits_[i].distance = radius;
    }
    if (i > 0 && StraddlesEdge(hits_[i - 1], hits_[i])) s.ray.push_back(static_cast<uint32_t>(i));
  }
  s.Fit();
  std::fill(s.edge.begin(), s.edge.end(), EdgeInfo{});
  FindEdges(directions, angleAt, radius);
  size_t points = rays;
  for (const EdgeInfo& edge : s.edge) {
    points += (edge.pointA != glm::vec3(0.0f)) + (edge.pointB != glm::vec3(0.0f));
  }
  // Sized exactly, so that a fan as long as the last one writes no zeros first
  size_t at = filled;
  viewPoints.resize(filled + points);
  size_t ray = 0;
  for (size_t e = 0; e < s.size(); ++e) {
    for (; ray < s.ray[e]; ++ray) viewPoints[at++] = hits_[ray].point;
    const EdgeInfo& edge = s.edge[e];
    if (edge.pointA != glm::vec3(0.0f)) viewPoints[at++] = edge.pointA;
    if (edge.pointB != glm::vec3(0.0f)) viewPoints[at++] = edge.pointB;
  }
  for (; ray < rays; ++ray) viewPoints[at++] = hits_[ray].point;
  filled = at;
}

void FieldOfView::DrawFieldOfView() {
  const int rays = RayCount(viewAngle * static_cast<float>(meshResolution));
  const float yaw = transform().eulerAngles().y;
  const bool peripheral =
      hasPeripheralVision && viewAngle < 360.0f && meshResolutionPeripheralVision >= 0;
  const int peripheralIntervals = std::clamp(meshResolutionPeripheralVision, 1, kMaxRays);
  origin_ = transform().position();
  const FanAim aim{origin_,
                   yaw,
                   transform().worldToLocalMatrix(),
                   viewRadius,
                   viewAngle,
                   viewRadiusPeripheralVision,
                   edgeDstThreshold,
                   edgeResolveIterations,
                   meshResolution,
                   meshResolutionPeripheralVision,
                   obstacleMask,
                   hasPeripheralVision};
  engine::PhysicsWorld& physics = world().physics();
  const SyncSuspended suspended(physics);
  const float reach = peripheral ? std::max(viewRadius, viewRadiusPeripheralVision) : viewRadius;
  const engine::FanWindow window{yaw - viewAngle / 2, peripheral ? 360.0f : viewAngle};
  bool obstaclesChanged = true;
  if (fan_) {
    obstaclesChanged = fan_->Prepare(origin_, reach, obstacleMask, true, window);
  } else {
    fan_ = std::make_unique<engine::FanQuery>(physics, origin_, reach, obstacleMask, true, window);
  }
  // A cone that has not moved, over obstacles that have not, would draw the same fan again
  if (!obstaclesChanged && aim == built_ && viewMesh == builtMesh_ &&
      viewMesh->version() == builtVersion_) {
    return;
  }

  size_t filled = 0;
  const float step = viewAngle / static_cast<float>(rays);
  Sweep(
      mainDirections_.Turned(-viewAngle / 2, viewAngle, rays, yaw), viewRadius,
      [&](int i) { return yaw - viewAngle / 2 + step * static_cast<float>(i); }, filled);
  if (peripheral) {
    Sweep(
        peripheralDirections_.Turned(viewAngle / 2, 360.0f - viewAngle, peripheralIntervals, yaw),
        viewRadiusPeripheralVision,
        [&](int j) {
          return yaw + viewAngle / 2 +
                 (360.0f - viewAngle) * static_cast<float>(j) /
                     static_cast<float>(peripheralIntervals);
        },
        filled);
  }
  BuildFanMesh(aim.toLocal);
  built_ = aim;
}

// The fan lies flat at the origin's height, so every vertex takes the plane's normal; the
// triangles depend on the point count alone, so only a longer fan writes more
void FieldOfView::BuildFanMesh(const glm::mat4& toLocal) {
  const glm::mat4& toWorld = transform().localToWorldMatrix();
  glm::vec3 normal{toWorld[0][1], toWorld[1][1], toWorld[2][1]};
  normal = glm::normalize(glm::determinant(glm::mat3(toWorld)) < 0.0f ? -normal : normal);
  const bool ours = viewMesh == builtMesh_ && viewMesh->version() == builtVersion_;
  const auto points = static_cast<uint32_t>(viewPoints.size());
  viewMesh->EditArrays([&](std::vector<glm::vec3>& vertices, std::vector<glm::vec3>& normals,
                           std::vector<uint32_t>& triangles) {
    vertices.resize(points + 1);
    vertices[0] = glm::vec3(0.0f);
    for (uint32_t i = 0; i < points; ++i) {
      vertices[i + 1] = glm::vec3(toLocal * glm::vec4(viewPoints[i], 1.0f));
    }
    if (!ours || normal != builtNormal_) {
      normals.clear();
      triangles.clear();
    }
    normals.resize(points + 1, normal);
    const uint32_t fanTriangles = points > 0 ? points - 1 : 0;
    auto written = static_cast<uint32_t>(triangles.size() / 3);
    triangles.resize(3 * static_cast<size_t>(fanTriangles));
    for (; written < fanTriangles; ++written) {
      triangles[3 * written] = 0;
      triangles[3 * written + 1] = written + 1;
      triangles[3 * written + 2] = written + 2;
    }
  });
  builtMesh_ = viewMesh;
  builtVersion_ = viewMesh->version();
  builtNormal_ = normal;
}
