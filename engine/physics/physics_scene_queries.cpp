// The queries of PhysicsScene: Bullet's broadphase finds the static colliders along a ray, the
// static grid those in a box, the body grid those riding bodies, and exact shape tests decide;
// fans of horizontal rays gather their candidates once.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <utility>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

// Reads the game object's current layer at each test. The shift brings that layer's bit to the
// lowest place: with a mask of ~(1u << 2), a collider on layer 2 yields 0 and is refused.
bool Accepts(const ColliderEntry& entry, uint32_t layerMask, bool hitTriggers) {
  if (entry.trigger && !hitTriggers) return false;
  return (layerMask >> ValidLayer(entry.component->gameObject().layer())) & 1u;
}

// Calls `visit` with each static collider along the ray and its world pose; bodies are passed
// over, the body grid has them
template <class Visit>
class RayCandidates : public btBroadphaseRayCallback {
 public:
  // Fills the three fields Bullet's tree walk reads from the callback. An axis the ray doesn't
  // move along gets a huge inverse instead of a division by zero; a component of -0.5 gives
  // inverse -2 and sign 1, so the slab test takes that axis's upper bound first.
  RayCandidates(const btVector3& direction, btScalar length, Visit& visit) : visit_(visit) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // `direction` has unit length, so the ray parameter is a distance in world units and the
    // length can serve as its limit.
    m_lambda_max = length;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const ObjectInfo& info = InfoOf(object);
    if (!info.body) visit_(*info.collider, object.getWorldTransform());
    return true;
  }

 private:
  Visit& visit_;
};

// Horizontal rays from `origin` stay at its height
bool FanReaches(const btVector3& boundsMin, const btVector3& boundsMax, const btVector3& origin,
                btScalar reach) {
  // Bounds that just touch the origin's height pass, as do those exactly at `reach` below.
  if (boundsMin.y() > origin.y() || boundsMax.y() < origin.y()) return false;
  // The gap along x is 0 when the origin lies within the bounds. For bounds x 3..5 and z 4..6 seen
  // from 0, the gaps are 3 and 4, so a reach of 5 just passes with 25 <= 25.
  const btScalar dx =
      std::max({boundsMin.x() - origin.x(), btScalar(0), origin.x() - boundsMax.x()});
  const btScalar dz =
      std::max({boundsMin.z() - origin.z(), btScalar(0), origin.z() - boundsMax.z()});
  return dx * dx + dz * dz <= reach * reach;
}

// Equal distances fall back to the ids, so results don't depend on the order in which candidates
// were visited. Comparing exactly, without a tolerance, keeps this a consistent ordering for
// std::sort.
bool Nearer(const RaycastHit& a, uint64_t aId, const RaycastHit& b, uint64_t bId) {
  return a.distance != b.distance ? a.distance < b.distance : aId < bId;
}

}  // namespace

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
  // Written as negations so that NaN is turned away too. A zero direction can't be normalised; a
  // `maxDistance` of 0 is allowed.
  if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return;
  PrepareQuery();
  const btVector3 from = ToBullet(origin);
  const btVector3 unit = ToBullet(direction / length);
  // The default `maxDistance` is infinity, and infinity times a zero component of `unit` would
  // make the ray's end NaN.
  const btScalar reach = std::min(maxDistance, kMaxRayLength);
  // Shared by the static and the body candidates. Distances run along `unit`, so direction (0, 0,
  // 2) with a hit 3 units away reports 3, not 1.5.
  auto test = [&](ColliderEntry& entry, const btTransform& pose) {
    if (!Accepts(entry, layerMask, hitTriggers)) return;
    if (auto hit = RayShape(entry.geometry, pose, from, unit, reach)) {
      visit(entry, RaycastHit{entry.component, ToGlm(from + unit * hit->distance),
                              ToGlm(hit->normal), hit->distance});
    }
  };
  RayCandidates<decltype(test)> candidates(unit, reach, test);
  const btVector3 to = from + unit * reach;
  broadphase_.rayTest(from, to, candidates);
  // The ray may run towards lower coordinates, so the box takes the smaller and larger of both
  // ends on each axis: from x 5 to x 2 it spans 2..5.
  ShapeBounds span{from, from};
  span.min.setMin(to);
  span.max.setMax(to);
  RefreshBodyGrid();
  // The same box test as the broadphase's, on the grid's bounds
  bodyGrid_.Query(span, [&](uint32_t, const BodyColliderGrid::Item& item) {
    const btVector3 box[2] = {item.bounds.min, item.bounds.max};
    btScalar entry = 1;
    // Uses the inverse direction and signs already worked out for the broadphase; `entry` only
    // receives the entry distance and isn't read afterwards.
    if (btRayAabb2(from, candidates.m_rayDirectionInverse, candidates.m_signs, box, entry, 0,
                   reach)) {
      test(*item.entry, item.pose);
    }
  });
}

std::optional<RaycastHit> PhysicsScene::Raycast(glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance, uint32_t layerMask,
                                                bool hitTriggers) {
  std::optional<RaycastHit> nearest;
  uint64_t nearestId = 0;
  CastRay(origin, direction, maxDistance, layerMask, hitTriggers,
          [&](const ColliderEntry& entry, const RaycastHit& hit) {
            // Hits arrive in no order of distance, so each is compared with the best so far.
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
  // RaycastHit carries no id, so the id travels beside it until the sort has settled ties.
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
  // than the caller's old one.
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
  const btVector3 extent(radius, radius, radius);
  const ShapeBounds box{c - extent, c + extent};
  // Must follow PrepareQuery, so that static changes it makes are noticed by this same query.
  if (gridVersion_ != staticVersion_) RebuildStaticGrid();
  staticGrid_.Query(box.min.x(), box.max.x(), box.min.z(), box.max.z(),
                    [&](const StaticColliderGrid::Item& item) {
                      // The static grid is asked by x and z only, so this check drops colliders
                      // far above or below before the exact test.
                      if (BoundsMeet(item.bounds, box)) {
                        test(*item.entry, item.entry->object->getWorldTransform());
                      }
                    });
  RefreshBodyGrid();
  bodyGrid_.Query(
      box, [&](uint32_t, const BodyColliderGrid::Item& item) { test(*item.entry, item.pose); });
  // Hits from the two grids are merged into one order by id.
  std::sort(overlaps_.begin(), overlaps_.end(),
            [](const ColliderEntry* a, const ColliderEntry* b) { return a->id < b->id; });
  for (ColliderEntry* entry : overlaps_) found.push_back(entry->component);
}

void PhysicsScene::RebuildStaticGrid() {
  std::vector<StaticColliderGrid::Item> items;
  staticTriggers_.clear();
  for (auto& entry : colliders_) {
    if (entry->body || !entry->object) continue;
    items.push_back({entry.get(), BoundsOf(entry->geometry, entry->object->getWorldTransform())});
    // Copied before `items` is moved into the grid; FindTriggerContacts walks this list.
    if (entry->trigger) staticTriggers_.push_back(items.back());
  }
  staticGrid_.Build(std::move(items));
  gridVersion_ = staticVersion_;
}

void PhysicsScene::RefreshBodyGrid() {
  // Until the generation changes, further queries reuse the stored poses and bounds.
  if (bodyGridGeneration_ == generation_) return;
  bodyGridGeneration_ = generation_;
  std::vector<BodyColliderGrid::Item>& items = bodyItems_;
  items.clear();
  // A solid collider is part of its body's Bullet object and meets others with the body's layer
  auto add = [&](ColliderEntry& entry, const btTransform& pose) {
    items.push_back({&entry, entry.body, pose, BoundsOf(entry.geometry, pose), entry.geometry,
                     entry.trigger ? entry.info.layer : entry.body->info.layer, entry.trigger});
  };
  // Each body's solids in the compound's order, then its triggers
  for (auto& body : bodies_) {
    const btTransform& pose = body->body->getWorldTransform();
    // With `direct`, the first solid sits at the body's own pose and no local transform is
    // applied.
    if (body->direct) {
      add(*body->solids.front(), pose);
    } else {
      for (ColliderEntry* solid : body->solids) add(*solid, pose * solid->local);
    }
    if (body->triggers.empty()) continue;
    // A trigger's local transform is relative to the object's pose, whereas a solid's is relative
    // to the Bullet body's.
    const btTransform objectPose = ObjectPose(*body);
    for (ColliderEntry* trigger : body->triggers) add(*trigger, objectPose * trigger->local);
  }
  bodyGrid_.Build(items);
}

void PhysicsScene::GatherFan(const btVector3& origin, btScalar reach, uint32_t layerMask,
                             bool hitTriggers, std::vector<FanCandidate>& out) {
  out.clear();
  PrepareQuery();
  if (gridVersion_ != staticVersion_) RebuildStaticGrid();
  auto consider = [&](const ColliderEntry& entry, const btTransform& pose,
                      const ShapeBounds& bounds, const ShapeBounds& culling) {
    // The grid query covers a square, so this trims its corners: with reach 5, a point 5 away on
    // both axes is about 7.07 off.
    if (FanReaches(bounds.min, bounds.max, origin, reach) &&
        Accepts(entry, layerMask, hitTriggers)) {
      out.push_back({&entry, pose, bounds, culling});
    }
  };
  staticGrid_.Query(
      origin.x() - reach, origin.x() + reach, origin.z() - reach, origin.z() + reach,
      [&](const StaticColliderGrid::Item& item) {
        const btCollisionObject& object = *item.entry->object;
        // `culling` holds the box the broadphase itself tests, so a static candidate can be culled
        // as CastRay would cull it. The cast relies on the proxies being those of
        // btDbvtBroadphase.
        const btDbvtVolume& leaf =
            static_cast<const btDbvtProxy*>(object.getBroadphaseHandle())->leaf->volume;
        consider(*item.entry, object.getWorldTransform(), item.bounds, {leaf.Mins(), leaf.Maxs()});
      });
  // Colliders riding bodies, in the grid's order as the bodies joined
  RefreshBodyGrid();
  // The box has no height, because the rays stay level with the origin.
  const ShapeBounds reachBox{{origin.x() - reach, origin.y(), origin.z() - reach},
                             {origin.x() + reach, origin.y(), origin.z() + reach}};
  fanItems_.clear();
  bodyGrid_.Query(
      reachBox, [&](uint32_t index, const BodyColliderGrid::Item&) { fanItems_.push_back(index); });
  // Indices follow the order in which RefreshBodyGrid added the items, so sorting restores it
  // whatever order the query visits.
  std::sort(fanItems_.begin(), fanItems_.end());
  for (uint32_t index : fanItems_) {
    const BodyColliderGrid::Item& item = bodyGrid_.items()[index];
    // CastRay tests body colliders against the grid's bounds, so here the same box serves for
    // culling.
    consider(*item.entry, item.pose, item.bounds, item.bounds);
  }
}

}  // namespace engine
