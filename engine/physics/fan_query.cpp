#include "engine/physics/fan_query.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_scene.h"

namespace engine {
namespace {

// Direction bins around the vertical axis
constexpr int kBins = 512;
constexpr btScalar kBinsPerUnit = kBins / 4.0f;
// Widens each collider's range of directions far beyond any rounding
constexpr btScalar kAnglePad = 1e-4f;

// Stands in for the angle of (x, z): rises monotonically from 0 to 4 over a full turn, a quarter
// turn per unit, and needs no atan2
btScalar PseudoAngle(btScalar x, btScalar z) {
  if (z >= 0) return x >= 0 ? z / (x + z) : 1 - x / (-x + z);
  return x < 0 ? 2 - z / (-x - z) : 3 + x / (x - z);
}

struct BinRange {
  int first;
  int count;
};

// The bins of the directions from `origin` into the footprint of `bounds`
BinRange BinsOf(const ShapeBounds& bounds, const btVector3& origin) {
  const btScalar x0 = bounds.min.x() - origin.x(), x1 = bounds.max.x() - origin.x();
  const btScalar z0 = bounds.min.z() - origin.z(), z1 = bounds.max.z() - origin.z();
  if (x0 <= 0 && x1 >= 0 && z0 <= 0 && z1 >= 0) return {0, kBins};
  std::array<btScalar, 4> angles{PseudoAngle(x0, z0), PseudoAngle(x1, z0), PseudoAngle(x0, z1),
                                 PseudoAngle(x1, z1)};
  std::sort(angles.begin(), angles.end());
  // The footprint does not hold the origin, so it covers less than half a turn: the corners' range
  // is all but the widest gap between them
  int widest = 3;
  btScalar widestGap = angles[0] + 4 - angles[3];
  for (int i = 0; i < 3; ++i) {
    if (angles[i + 1] - angles[i] > widestGap) {
      widestGap = angles[i + 1] - angles[i];
      widest = i;
    }
  }
  const btScalar start = angles[(widest + 1) % 4] - kAnglePad;
  btScalar end = angles[widest] + kAnglePad;
  if (end < start) end += 4;
  const int first = static_cast<int>(std::floor(start * kBinsPerUnit));
  const int count = static_cast<int>(std::floor(end * kBinsPerUnit)) - first + 1;
  if (count >= kBins) return {0, kBins};
  return {(first % kBins + kBins) % kBins, count};
}

// The distance from `origin` to the footprint, which no horizontal hit can undercut
btScalar Gap(const ShapeBounds& bounds, const btVector3& origin) {
  const btScalar dx =
      std::max({bounds.min.x() - origin.x(), btScalar(0), origin.x() - bounds.max.x()});
  const btScalar dz =
      std::max({bounds.min.z() - origin.z(), btScalar(0), origin.z() - bounds.max.z()});
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

struct FanQuery::Impl {
  // A gathered collider with the ray test's per-origin part done
  struct Target {
    const ColliderEntry* entry;
    btMatrix3x3 basis;
    btMatrix3x3 inverseBasis;
    btVector3 localOrigin;
    btScalar nearest;
    BinRange bins;
  };

  explicit Impl(PhysicsScene& physics) : scene(physics) {}

  void Gather();
  std::optional<RaycastHit> Cast(const btVector3& unit, int bin, btScalar reach) const;

  PhysicsScene& scene;
  glm::vec3 origin{0.0f};
  btVector3 from{0, 0, 0};
  btScalar reach = 0;
  uint32_t layerMask = 0;
  bool hitTriggers = true;
  uint64_t generation = 0;
  std::vector<FanCandidate> candidates;
  std::vector<Target> targets;
  // Bin b holds the indices binItems[binStart[b] .. binStart[b + 1]) into targets, nearest first
  std::vector<uint32_t> binStart;
  std::vector<uint32_t> binItems;
  std::vector<uint32_t> fill;
};

void FanQuery::Impl::Gather() {
  scene.GatherFan(from, reach, layerMask, hitTriggers, candidates);
  generation = scene.generation();
  targets.clear();
  for (const FanCandidate& candidate : candidates) {
    const btTransform inverse = candidate.pose.inverse();
    targets.push_back({candidate.entry, candidate.pose.getBasis(), inverse.getBasis(),
                       inverse(from), Gap(candidate.bounds, from), BinsOf(candidate.bounds, from)});
  }
  std::sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
    return a.nearest != b.nearest ? a.nearest < b.nearest : a.entry->id < b.entry->id;
  });
  binStart.assign(kBins + 1, 0);
  for (const Target& target : targets) {
    for (int k = 0; k < target.bins.count; ++k) ++binStart[(target.bins.first + k) % kBins + 1];
  }
  for (int bin = 0; bin < kBins; ++bin) binStart[bin + 1] += binStart[bin];
  binItems.resize(binStart[kBins]);
  fill.assign(binStart.begin(), binStart.end() - 1);
  for (uint32_t index = 0; index < targets.size(); ++index) {
    const BinRange bins = targets[index].bins;
    for (int k = 0; k < bins.count; ++k) binItems[fill[(bins.first + k) % kBins]++] = index;
  }
}

std::optional<RaycastHit> FanQuery::Impl::Cast(const btVector3& unit, int bin,
                                               btScalar rayReach) const {
  const Target* best = nullptr;
  ShapeRayHit bestHit{rayReach, btVector3(0, 0, 0)};
  for (uint32_t i = binStart[bin]; i < binStart[bin + 1]; ++i) {
    const Target& target = targets[binItems[i]];
    // Nearest first: nothing further on can come closer than the hit in hand. An equal distance
    // still counts, the earlier collider wins it.
    if (target.nearest > bestHit.distance) break;
    const auto hit = RayShapeLocal(target.entry->geometry, target.basis, target.localOrigin,
                                   target.inverseBasis * unit, rayReach);
    if (!hit) continue;
    if (!best || hit->distance < bestHit.distance ||
        (hit->distance == bestHit.distance && target.entry->id < best->entry->id)) {
      best = &target;
      bestHit = *hit;
    }
  }
  if (!best) return std::nullopt;
  return RaycastHit{best->entry->component, ToGlm(from + unit * bestHit.distance),
                    ToGlm(bestHit.normal), bestHit.distance};
}

FanQuery::FanQuery(PhysicsWorld& physics, glm::vec3 origin, float maxDistance, uint32_t layerMask,
                   bool hitTriggers)
    : impl_(std::make_unique<Impl>(physics.scene())) {
  Prepare(origin, maxDistance, layerMask, hitTriggers);
}

FanQuery::~FanQuery() = default;

void FanQuery::Prepare(glm::vec3 origin, float maxDistance, uint32_t layerMask, bool hitTriggers) {
  Impl& impl = *impl_;
  impl.origin = origin;
  impl.from = ToBullet(origin);
  impl.reach = maxDistance >= 0.0f ? std::min(maxDistance, kMaxRayLength) : 0.0f;
  impl.layerMask = layerMask;
  impl.hitTriggers = hitTriggers;
  impl.Gather();
}

std::optional<RaycastHit> FanQuery::Raycast(glm::vec3 direction, float maxDistance) {
  Impl& impl = *impl_;
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return std::nullopt;
  const btScalar reach = std::min(maxDistance, kMaxRayLength);
  const btVector3 unit = ToBullet(direction / length);
  // Taken before normalising, which it does not depend on, so the two overlap
  const btScalar angle = PseudoAngle(direction.x, direction.z);
  if (direction.y != 0.0f || reach > impl.reach || !(angle >= 0 && angle <= 4)) {
    return impl.scene.Raycast(impl.origin, direction, maxDistance, impl.layerMask,
                              impl.hitTriggers);
  }
  if (impl.generation != impl.scene.generation()) impl.Gather();
  const int bin = std::min(static_cast<int>(angle * kBinsPerUnit), kBins);
  return impl.Cast(unit, bin == kBins ? 0 : bin, reach);
}

}  // namespace engine
