// The queries of PhysicsScene: the broadphase finds candidate colliders along a ray or in a box,
// and exact shape tests decide; fans of horizontal rays gather their candidates once.
#include <algorithm>
#include <utility>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

// Bit n of the mask admits layer n: a mask of 0b100 shifted right by layer 2 leaves bit 0 set, so
// that collider passes.
bool Accepts(const ColliderEntry& entry, uint32_t layerMask, bool hitTriggers) {
  if (entry.trigger && !hitTriggers) return false;
  return (layerMask >> ValidLayer(entry.component->gameObject().layer())) & 1u;
}

// Calls `visit` with each collider of a collision object and the collider's world pose
template <class Visit>
void VisitColliders(const btCollisionObject& object, Visit& visit) {
  const ObjectInfo& info = InfoOf(object);
  const btTransform& pose = object.getWorldTransform();
  // A collision object stands either for a single collider, whose pose is then the object's own,
  // or for a body carrying its solid colliders.
  if (info.collider) {
    visit(*info.collider, pose);
    return;
  }
  // A direct body uses its first solid without an offset, so the body's pose is already the
  // collider's; front() needs the list not to be empty.
  if (info.body->direct) {
    visit(*info.body->solids.front(), pose);
    return;
  }
  // `local` is the collider's pose in the body's frame, so it must stand on the right of the
  // product.
  for (ColliderEntry* solid : info.body->solids) visit(*solid, pose * solid->local);
}

// The broadphase reports boxes in tree order, not by distance, so the visitor has to test shapes
// exactly and its caller has to order the hits.
template <class Visit>
class RayCandidates : public btBroadphaseRayCallback {
 public:
  // Bullet's tree walk reads the inverse direction, signs and length from these base members, so
  // they must be set before rayTest. `direction` has to be a unit vector for `length` to be a
  // world distance.
  RayCandidates(const btVector3& direction, btScalar length, Visit& visit) : visit_(visit) {
    for (int i = 0; i < 3; ++i) {
      // A zero component gets a huge inverse instead of a division by zero: direction (0, 0, -1)
      // gives inverses (large, large, -1) and signs (0, 0, 1).
      m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = length;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    VisitColliders(*static_cast<const btCollisionObject*>(proxy->m_clientObject), visit_);
    return true;
  }

 private:
  Visit& visit_;
};

// The box counterpart of RayCandidates. It holds only a reference to the visitor, which must
// outlive the broadphase call.
template <class Visit>
class BoxCandidates : public btBroadphaseAabbCallback {
 public:
  explicit BoxCandidates(Visit& visit) : visit_(visit) {}
  bool process(const btBroadphaseProxy* proxy) override {
    VisitColliders(*static_cast<const btCollisionObject*>(proxy->m_clientObject), visit_);
    return true;
  }

 private:
  Visit& visit_;
};

// Horizontal rays from `origin` stay at its height
bool FanReaches(const btVector3& boundsMin, const btVector3& boundsMax, const btVector3& origin,
                btScalar reach) {
  if (boundsMin.y() > origin.y() || boundsMax.y() < origin.y()) return false;
  // Distance from the origin to the box along x, zero while the origin is within its span: for a
  // box from 2 to 4 and an origin at 5 it is max(-3, 0, 1) = 1.
  const btScalar dx =
      std::max({boundsMin.x() - origin.x(), btScalar(0), origin.x() - boundsMax.x()});
  const btScalar dz =
      std::max({boundsMin.z() - origin.z(), btScalar(0), origin.z() - boundsMax.z()});
  return dx * dx + dz * dz <= reach * reach;
}

// Equal distances are decided by the smaller id, so results do not depend on the order in which
// the broadphase reports colliders.
bool Nearer(const RaycastHit& a, uint64_t aId, const RaycastHit& b, uint64_t bId) {
  return a.distance != b.distance ? a.distance < b.distance : aId < bId;
}

}  // namespace

// Has to run before a query reads poses or the broadphase. With autoSyncTransforms off, the query
// itself does not synchronise transforms.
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
  // Written as negated comparisons so that NaN is turned away too; a zero direction cannot be
  // normalised.
  if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return;
  PrepareQuery();
  const btVector3 from = ToBullet(origin);
  const btVector3 unit = ToBullet(direction / length);
  // An infinite distance must be cut to a finite one, since infinity times a zero component of
  // `unit` would make the ray's end NaN.
  const btScalar reach = std::min(maxDistance, kMaxRayLength);
  auto test = [&](ColliderEntry& entry, const btTransform& pose) {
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
  // Every candidate along the full length is tested, because the first one reported need not be
  // the nearest.
  std::optional<RaycastHit> nearest;
  uint64_t nearestId = 0;
  CastRay(origin, direction, maxDistance, layerMask, hitTriggers,
          [&](const ColliderEntry& entry, const RaycastHit& hit) {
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
  // The id travels beside each hit because Nearer needs it to settle equal distances.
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

void PhysicsScene::OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask,
                                 bool hitTriggers, std::vector<Collider*>& found) {
  // Cleared before the radius check, so a negative or NaN radius leaves an empty result rather
  // than the caller's old one. A radius of zero is accepted and tests a point.
  found.clear();
  if (!(radius >= 0.0f)) return;
  PrepareQuery();
  const btVector3 c = ToBullet(center);
  overlaps_.clear();
  auto test = [&](ColliderEntry& entry, const btTransform& pose) {
    if (Accepts(entry, layerMask, hitTriggers) &&
        SphereOverlapsShape(entry.geometry, pose, c, radius)) {
      overlaps_.push_back(&entry);
    }
  };
  BoxCandidates<decltype(test)> candidates(test);
  const btVector3 extent(radius, radius, radius);
  // The box's corners reach beyond the sphere, at 1.73 for a radius of 1, which is why `test`
  // checks the shape itself.
  broadphase_.aabbTest(c - extent, c + extent, candidates);
  std::sort(overlaps_.begin(), overlaps_.end(),
            [](const ColliderEntry* a, const ColliderEntry* b) { return a->id < b->id; });
  for (ColliderEntry* entry : overlaps_) found.push_back(entry->component);
}

void PhysicsScene::RebuildStaticGrid() {
  std::vector<StaticColliderGrid::Item> items;
  for (auto& entry : colliders_) {
    // Colliders on a body are left to GatherFan's direct pass, and those without a collision
    // object have no pose to take bounds from. Static triggers do go in; Accepts filters them per
    // query.
    if (entry->body || !entry->object) continue;
    items.push_back({entry.get(), BoundsOf(entry->geometry, entry->object->getWorldTransform())});
  }
  staticGrid_.Build(std::move(items));
  gridVersion_ = staticVersion_;
}

void PhysicsScene::GatherFan(const btVector3& origin, btScalar reach, uint32_t layerMask,
                             bool hitTriggers, std::vector<FanCandidate>& out) {
  out.clear();
  PrepareQuery();
  // Compared after PrepareQuery, because synchronising may change the static set. The versions
  // start at 0 and 1, so the first call builds the grid.
  if (gridVersion_ != staticVersion_) RebuildStaticGrid();
  auto consider = [&](const ColliderEntry& entry, const btTransform& pose,
                      const ShapeBounds& bounds) {
    // The grid is asked for a square but the rays cover a disc: with a reach of 10, a box 9 away
    // on both x and z is 12.7 away and is dropped.
    if (FanReaches(bounds.min, bounds.max, origin, reach) &&
        Accepts(entry, layerMask, hitTriggers)) {
      out.push_back({&entry, pose, bounds});
    }
  };
  staticGrid_.Query(origin.x() - reach, origin.x() + reach, origin.z() - reach, origin.z() + reach,
                    [&](const StaticColliderGrid::Item& item) {
                      consider(*item.entry, item.entry->object->getWorldTransform(), item.bounds);
                    });
  // Colliders riding bodies move at every step; there are few, so they are looked at directly
  auto visitMoving = [&](ColliderEntry& entry, const btTransform& pose) {
    consider(entry, pose, BoundsOf(entry.geometry, pose));
  };
  // The object's broadphase box covers all its colliders, so one check can skip a whole body
  // before bounds are computed per collider. An object without a proxy is skipped.
  auto near = [&](const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    return proxy && FanReaches(proxy->m_aabbMin, proxy->m_aabbMax, origin, reach);
  };
  for (auto& body : bodies_) {
    if (!body->solids.empty() && near(*body->body)) VisitColliders(*body->body, visitMoving);
    // A body's triggers have collision objects of their own, so they are checked even when the
    // body has no solids.
    for (ColliderEntry* trigger : body->triggers) {
      if (near(*trigger->object)) VisitColliders(*trigger->object, visitMoving);
    }
  }
}

}  // namespace engine
