// The queries of PhysicsScene: the broadphase finds candidate colliders along a ray or in a box,
// and exact shape tests decide.
#include <algorithm>
#include <utility>

#include "engine/bullet_convert.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/physics_scene.h"

namespace engine {
namespace {

// Rays cast "to infinity" end here, far beyond any level
constexpr float kMaxRayLength = 1e6f;

bool Accepts(const ColliderEntry& entry, uint32_t layerMask, bool hitTriggers) {
  if (entry.trigger && !hitTriggers) return false;
  // Moves the layer's bit to the lowest place: with mask ~(1u << 2), layer 2 yields 0 and is
  // rejected, layer 3 yields 1.
  return (layerMask >> ValidLayer(entry.component->gameObject().layer())) & 1u;
}

// Calls `visit` with each collider of a collision object and the collider's world pose
template <class Visit>
void VisitColliders(const btCollisionObject& object, Visit& visit) {
  const ObjectInfo& info = InfoOf(object);
  const btTransform& pose = object.getWorldTransform();
  // The object stands for a single collider, so its pose is the collider's own.
  if (info.collider) {
    visit(*info.collider, pose);
    return;
  }
  // A direct body has its one solid at the body's pose, with no local offset to apply.
  if (info.body->direct) {
    visit(*info.body->solids.front(), pose);
    return;
  }
  // Each solid sits at an offset within the body, so the body's pose is combined with it first.
  for (ColliderEntry* solid : info.body->solids) visit(*solid, pose * solid->local);
}

template <class Visit>
class RayCandidates : public btBroadphaseRayCallback {
 public:
  // Fills in the fields that Bullet's broadphase reads from the callback during its box tests.
  RayCandidates(const btVector3& direction, btScalar length, Visit& visit) : visit_(visit) {
    for (int i = 0; i < 3; ++i) {
      // An axis the ray does not move along gets a huge inverse in place of a division by zero.
      m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // The limit is a distance only because the direction passed in has unit length.
    m_lambda_max = length;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    VisitColliders(*static_cast<const btCollisionObject*>(proxy->m_clientObject), visit_);
    // Candidates need not arrive nearest first, so a hit does not end the search.
    return true;
  }

 private:
  Visit& visit_;
};

template <class Visit>
class BoxCandidates : public btBroadphaseAabbCallback {
 public:
  explicit BoxCandidates(Visit& visit) : visit_(visit) {}
  bool process(const btBroadphaseProxy* proxy) override {
    VisitColliders(*static_cast<const btCollisionObject*>(proxy->m_clientObject), visit_);
    return true;
  }

 private:
  // Held by reference: the visitor must outlive the callback object.
  Visit& visit_;
};

// Equal distances fall back to the lower id, so the outcome does not depend on the order in which
// the broadphase reports colliders.
bool Nearer(const RaycastHit& a, uint64_t aId, const RaycastHit& b, uint64_t bId) {
  return a.distance != b.distance ? a.distance < b.distance : aId < bId;
}

}  // namespace

// Must run before the broadphase is read, or the query could work on outdated bounds.
void PhysicsScene::PrepareQuery() {
  if (settings_.autoSyncTransforms) {
    SyncTransforms();
  } else {
    Flush();
  }
}

template <class Visit>
void PhysicsScene::CastRay(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                           uint32_t layerMask, bool hitTriggers, Visit&& visit) {
  const float length = glm::length(direction);
  // The negated tests also catch NaN. A zero direction or negative distance finds nothing and
  // returns before any syncing; a distance of zero is allowed.
  if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return;
  PrepareQuery();
  const btVector3 from = ToBullet(origin);
  // Normalised so that distances are world units: direction (0, 0, 5) with maxDistance 10 reaches
  // 10 units, not 50.
  const btVector3 unit = ToBullet(direction / length);
  // An infinite reach times a zero direction component would be NaN in the end point below.
  const btScalar reach = std::min(maxDistance, kMaxRayLength);
  auto test = [&](ColliderEntry& entry, const btTransform& pose) {
    // The cheap filter comes before the exact shape test.
    if (!Accepts(entry, layerMask, hitTriggers)) return;
    if (auto hit = RayShape(entry.geometry, pose, from, unit, reach)) {
      visit(entry, RaycastHit{entry.component, ToGlm(from + unit * hit->distance),
                              ToGlm(hit->normal), hit->distance});
    }
  };
  RayCandidates<decltype(test)> candidates(unit, reach, test);
  broadphase_.rayTest(from, from + unit * reach, candidates);
}

std::optional<RaycastHit> PhysicsScene::Raycast(glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance, uint32_t layerMask,
                                                bool hitTriggers) {
  std::optional<RaycastHit> nearest;
  uint64_t nearestId = 0;
  CastRay(origin, direction, maxDistance, layerMask, hitTriggers,
          [&](const ColliderEntry& entry, const RaycastHit& hit) {
            // Keeps a running best, so a single-hit query needs neither a list nor a sort.
            if (!nearest || Nearer(hit, entry.id, *nearest, nearestId)) {
              nearest = hit;
              nearestId = entry.id;
            }
          });
  return nearest;
}

std::vector<RaycastHit> PhysicsScene::RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 bool hitTriggers) {
  // RaycastHit carries no id, so each hit is paired with its collider's id for breaking ties.
  std::vector<std::pair<uint64_t, RaycastHit>> found;
  CastRay(origin, direction, maxDistance, layerMask, hitTriggers,
          [&](const ColliderEntry& entry, const RaycastHit& hit) {
            found.emplace_back(entry.id, hit);
          });
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return Nearer(a.second, a.first, b.second, b.first);
  });
  std::vector<RaycastHit> hits;
  hits.reserve(found.size());
  for (const auto& [id, hit] : found) hits.push_back(hit);
  return hits;
}

std::vector<Collider*> PhysicsScene::OverlapSphere(glm::vec3 center, float radius,
                                                   uint32_t layerMask, bool hitTriggers) {
  // Rejects negative and NaN radii; zero passes and tests a single point.
  if (!(radius >= 0.0f)) return {};
  PrepareQuery();
  const btVector3 c = ToBullet(center);
  std::vector<ColliderEntry*> found;
  auto test = [&](ColliderEntry& entry, const btTransform& pose) {
    // The box search below also finds colliders in its corners: for radius 1, a point at (0.9,
    // 0.9, 0.9) is inside the box but about 1.56 from the centre.
    if (Accepts(entry, layerMask, hitTriggers) &&
        SphereOverlapsShape(entry.geometry, pose, c, radius)) {
      found.push_back(&entry);
    }
  };
  BoxCandidates<decltype(test)> candidates(test);
  const btVector3 extent(radius, radius, radius);
  broadphase_.aabbTest(c - extent, c + extent, candidates);
  // Sorting by id gives a stable result whatever order the broadphase used.
  std::sort(found.begin(), found.end(),
            [](const ColliderEntry* a, const ColliderEntry* b) { return a->id < b->id; });
  std::vector<Collider*> colliders;
  colliders.reserve(found.size());
  for (ColliderEntry* entry : found) colliders.push_back(entry->component);
  return colliders;
}

}  // namespace engine
