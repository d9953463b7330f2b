#include "engine/physics/physics_scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_changes.h"

namespace engine {
namespace {

// A distance, compared squared: origins count as equal up to 1e-5 apart, a squared length of
// 1e-10.
constexpr btScalar kPositionTolerance = 1e-5f;
constexpr btScalar kRotationTolerance = 1e-6f;
// Bullet takes a mass of zero for an immovable body, so a dynamic body's mass is raised to at
// least this.
constexpr btScalar kMinimumMass = 1e-6f;

// A trigger riding a body has both `body` and `collider` set, so it doesn't count as dynamic; only
// the body's own info does.
bool IsDynamicBody(const ObjectInfo& info) {
  return info.body && !info.collider && !info.body->kinematic;
}

// Position and rotation only: scale goes into the shape's geometry when the collider is attached.
btTransform PoseOf(const Transform& transform) {
  return ToBullet(transform.position(), transform.rotation());
}

// The center is given in the object's own space, so it has to go through the transform before it
// can serve as the shape's origin.
btTransform ShapePose(const Transform& transform, glm::vec3 center) {
  return ToBullet(transform.TransformPoint(center), transform.rotation());
}

// Poses recomputed from moved transforms differ in the last bits; those are not moves
bool NearlyEqual(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() > kPositionTolerance * kPositionTolerance) {
    return false;
  }
  const btQuaternion qa = a.getRotation();
  btQuaternion qb = b.getRotation();
  // A quaternion and its negative are the same rotation. Without the flip, equal rotations with
  // opposite signs would fail the comparison by component below.
  if (qa.dot(qb) < 0) qb = -qb;
  for (int i = 0; i < 4; ++i) {
    if (std::abs(qa[i] - qb[i]) > kRotationTolerance) return false;
  }
  return true;
}

// Bullet multiplies velocity by (1 - damping)^dt, which with this damping becomes e^(-drag * dt).
// A drag of 1 gives a damping of about 0.632, leaving about 37% of the speed after one second.
// Negative drag counts as none.
btScalar DragToDamping(float drag) {
  return 1.0f - std::exp(-std::max(drag, 0.0f));
}

}  // namespace

bool PhysicsScene::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a,
                                                       btBroadphaseProxy* b) const {
  const ObjectInfo& first = InfoOf(a);
  const ObjectInfo& second = InfoOf(b);
  if (!((matrix_[first.layer] >> second.layer) & 1u)) return false;
  // Static against static, and a body against its own colliders, never report anything
  if (!first.body && !second.body) return false;
  if (first.body == second.body) return false;
  // Trigger contacts are found by the scene itself (FindTriggerContacts)
  if (first.trigger || second.trigger) return false;
  // Solid contacts only matter when one side can be pushed
  if (!IsDynamicBody(first) && !IsDynamicBody(second)) return false;
  // Bodies piled on one spot touch pairwise: each pair holds a contact manifold, so a pile of
  // n costs n² of them (about 20 MB at the bound; a level's crowd needs a few hundred). Past the
  // bound new solid pairs pass through each other (triggers still meet) until pairs part again.
  return !pairs_ || pairs_->getNumOverlappingPairs() < kMaxSolidPairs;
}

PhysicsScene::PhysicsScene(const PhysicsSettings& settings) : settings_(settings) {
  matrix_.fill(kAllLayers);
  world_.getPairCache()->setOverlapFilterCallback(&filter_);
  filter_.SetPairs(world_.getPairCache());
  // Static colliders' bounds are refreshed when they are moved, not at every step
  world_.setForceUpdateAllAabbs(false);
  // A body's box is brought up to date once a step, by Bullet as the step starts; queries find
  // bodies in the body grid instead. Boxes swept along the coming move would only make pairs
  // that the narrow phase, which looks at the poses the step starts from, finds no contact in.
  world_.getDispatchInfo().m_useContinuous = false;
  // The boxes that moved meet the others in one pass of the tree as the step starts, rather
  // than each on its own as it moves
  broadphase_.m_deferedcollide = true;
  gravity_ = settings_.gravity;
  world_.setGravity(ToBullet(gravity_));
}

int PhysicsScene::overlappingPairs() const {
  return world_.getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs();
}

// Objects leave the world before the entries owning them are destroyed, and the components' links
// are cleared so that none keeps pointing at a freed entry.
PhysicsScene::~PhysicsScene() {
  for (auto& entry : colliders_) {
    if (entry->object) world_.removeCollisionObject(entry->object.get());
    entry->component->entry_ = nullptr;
    entry->component->scene_ = nullptr;
  }
  for (auto& body : bodies_) {
    world_.removeRigidBody(body->body.get());
    body->component->entry_ = nullptr;
    body->component->scene_ = nullptr;
  }
}

// Does nothing for a collider already registered. The entry lives on the heap, so the pointers
// held by the component and the pending list stay valid when `colliders_` grows.
void PhysicsScene::AddCollider(Collider& collider) {
  if (collider.entry_) return;
  auto entry = std::make_unique<ColliderEntry>();
  entry->component = &collider;
  entry->id = nextId_++;
  entry->index = colliders_.size();
  collider.entry_ = entry.get();
  collider.scene_ = this;
  MarkPending(*entry);
  colliders_.push_back(std::move(entry));
}

void PhysicsScene::RemoveCollider(Collider& collider) {
  ColliderEntry* entry = collider.entry_;
  if (!entry) return;
  // A queued entry must leave the list, or the next Flush would work on freed memory.
  if (entry->pending) std::erase(pending_, entry);
  Detach(*entry);
  triggerPairs_.Forget(entry);
  collider.entry_ = nullptr;
  collider.scene_ = nullptr;
  const size_t index = entry->index;
  // The last entry fills the hole: with five entries, removing index 1 moves entry 4 there and
  // corrects its index. Removing the last one swaps it with itself. The array therefore doesn't
  // keep the order of registration; `id` does.
  std::swap(colliders_[index], colliders_.back());
  colliders_[index]->index = index;
  colliders_.pop_back();
}

// A registered collider is taken apart and rebuilt at the next flush, whatever it was that
// changed. An unregistered one is ignored, as it is read when it is added.
void PhysicsScene::ColliderChanged(Collider& collider) {
  if (collider.entry_) MarkPending(*collider.entry_);
}

// Flushes first because a queued collider may still name its former body, or none. Null for a
// static or unregistered collider.
Rigidbody* PhysicsScene::AttachedBody(const Collider& collider) {
  Flush();
  const ColliderEntry* entry = collider.entry_;
  return entry && entry->body ? entry->body->component : nullptr;
}

// The body enters the world at once with an empty compound; its solid colliders join at the next
// flush, when RefreshShape picks the shape it really collides with.
void PhysicsScene::AddBody(Rigidbody& rigidbody) {
  if (rigidbody.entry_) return;
  auto entry = std::make_unique<BodyEntry>();
  BodyEntry& body = *entry;
  body.component = &rigidbody;
  body.index = bodies_.size();
  body.compound = std::make_unique<btCompoundShape>(false);
  const Transform& transform = rigidbody.transform();
  // The mass of 1 is a placeholder that ApplySettings replaces. There is no motion state because
  // SyncBody and WriteBack copy the poses themselves.
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, body.compound.get());
  info.m_startWorldTransform = PoseOf(transform);
  body.body = std::make_unique<btRigidBody>(info);
  body.seen = transform.localToWorldMatrix();
  body.info = {&body, nullptr, ValidLayer(rigidbody.gameObject().layer()), false};
  body.body->setUserPointer(&body.info);
  rigidbody.entry_ = &body;
  rigidbody.scene_ = this;
  bodies_.push_back(std::move(entry));
  // Must come before the velocities: it sets `kinematic`, which decides whether the body takes
  // them over at all.
  ApplySettings(body);
  if (!body.kinematic) {
    body.body->setLinearVelocity(ToBullet(rigidbody.velocity_));
    body.body->setAngularVelocity(ToBullet(rigidbody.angularVelocity_));
  }
  // Colliders already in the world below this body now move with it
  for (Collider* collider : rigidbody.GetComponentsInChildren<Collider>()) {
    // Colliders with a nearer registered body of their own stay with it. NearestBody can find this
    // body only because `entry_` was set above.
    if (collider->entry_ && NearestBody(collider->gameObject()) == &body) {
      MarkPending(*collider->entry_);
    }
  }
}

void PhysicsScene::RemoveBody(Rigidbody& rigidbody) {
  BodyEntry* body = rigidbody.entry_;
  if (!body) return;
  Changed(false);
  world_.removeRigidBody(body->body.get());
  // A copy of both lists, since the body entry holding them is destroyed at the end.
  std::vector<ColliderEntry*> attached = body->solids;
  attached.insert(attached.end(), body->triggers.begin(), body->triggers.end());
  // They stay registered and find their new body, or become static, at the next flush
  for (ColliderEntry* entry : attached) {
    // Only triggers have an object of their own; solid colliders were part of the body just
    // removed.
    if (entry->object) world_.removeCollisionObject(entry->object.get());
    entry->object.reset();
    entry->shape.reset();
    // Cleared so that the Detach of the next flush doesn't reach into the body entry freed below.
    entry->body = nullptr;
    MarkPending(*entry);
  }
  // AddBody starts a dynamic body with these velocities, so one that is registered again begins at
  // rest.
  rigidbody.velocity_ = glm::vec3(0.0f);
  rigidbody.angularVelocity_ = glm::vec3(0.0f);
  rigidbody.entry_ = nullptr;
  rigidbody.scene_ = nullptr;
  const size_t index = body->index;
  std::swap(bodies_[index], bodies_.back());
  bodies_[index]->index = index;
  bodies_.pop_back();
}

void PhysicsScene::BodySettingsChanged(Rigidbody& rigidbody) {
  BodyEntry* body = rigidbody.entry_;
  if (!body) return;
  // Compared before ApplySettings, which overwrites the entry's `kinematic` with the new value.
  const bool switched = body->kinematic != rigidbody.isKinematic_;
  ApplySettings(*body);
  btRigidBody& bullet = *body->body;
  if (switched) {
    bullet.setLinearVelocity(btVector3(0, 0, 0));
    bullet.setAngularVelocity(btVector3(0, 0, 0));
    bullet.clearForces();
    // Bullet derives a kinematic body's velocity from the distance between this pose and the
    // current one; making them equal leaves no motion over from before the switch.
    bullet.setInterpolationWorldTransform(bullet.getWorldTransform());
  } else {
    // The factors are 0 or 1 per axis, so motion along a newly frozen axis stops at once: (3, 2,
    // 0) with Y frozen becomes (3, 0, 0).
    bullet.setLinearVelocity(bullet.getLinearVelocity() * bullet.getLinearFactor());
    bullet.setAngularVelocity(bullet.getAngularVelocity() * bullet.getAngularFactor());
  }
}

void PhysicsScene::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    Log::Error(fmt::format("IgnoreLayerCollision: layers must be between 0 and 31, got {} and {}",
                           layerA, layerB));
    return;
  }
  const uint32_t bitA = 1u << layerA;
  const uint32_t bitB = 1u << layerB;
  // Both rows are written to keep the matrix symmetric. Ignoring layers 3 and 5 clears bit 5 in
  // row 3 and bit 3 in row 5; with equal layers the same bit is written twice.
  matrix_[layerA] = ignore ? matrix_[layerA] & ~bitB : matrix_[layerA] | bitB;
  matrix_[layerB] = ignore ? matrix_[layerB] & ~bitA : matrix_[layerB] | bitA;
  // Pairs that already overlap were filtered by the old matrix and have to be formed again.
  RefreshAllProxies();
}

// Layers out of range are reported as not ignored, without the error the setter logs.
bool PhysicsScene::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return !((matrix_[layerA] >> layerB) & 1u);
}

// The flag keeps an entry in the queue at most once, however often its collider changes before the
// flush.
void PhysicsScene::MarkPending(ColliderEntry& entry) {
  if (entry.pending) return;
  // Queries flush first, so they will answer differently
  Changed(false);
  entry.pending = true;
  pending_.push_back(&entry);
}

// Attaching is deferred so that an instance coming alive, whose colliders and bodies enable one
// by one, builds each collider once
void PhysicsScene::Flush() {
  if (pending_.empty()) return;
  // The list is emptied before the work starts, so an entry queued meanwhile would go into a new
  // list and not disturb this loop.
  for (ColliderEntry* entry : std::exchange(pending_, {})) {
    entry->pending = false;
    Detach(*entry);
    Attach(*entry);
  }
  // Done after the loop so that a body gaining several colliders has its shape and mass settled
  // once for all of them.
  for (auto& body : bodies_) {
    if (body->shapeDirty) RefreshShape(*body);
  }
}

void PhysicsScene::Attach(ColliderEntry& entry) {
  Collider& collider = *entry.component;
  GameObject& object = collider.gameObject();
  const Transform& transform = object.transform();
  BodyEntry* body = NearestBody(object);
  Changed(!body);
  entry.body = body;
  entry.trigger = collider.isTrigger();
  entry.geometry = ScaledGeometry(collider.shape(), transform.lossyScale());
  entry.shape = BuildShape(entry.geometry);
  entry.seen = transform.localToWorldMatrix();
  entry.parent = transform.parent();
  entry.info = {body, &entry, ValidLayer(object.layer()), entry.trigger};
  const btTransform pose = ShapePose(transform, collider.center());
  if (body) entry.local = PoseOf(body->component->transform()).inverse() * pose;

  if (body && !entry.trigger) {
    body->compound->addChildShape(entry.local, entry.shape.get());
    body->solids.push_back(&entry);
    body->shapeDirty = true;
    return;
  }
  // A trigger riding a body stays out of Bullet: it pushes nothing, and the body grid finds its
  // contacts and answers queries for it
  if (body) {
    body->triggers.push_back(&entry);
    return;
  }
  entry.object = std::make_unique<btCollisionObject>();
  btCollisionObject& bullet = *entry.object;
  bullet.setCollisionShape(entry.shape.get());
  bullet.setUserPointer(&entry.info);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (entry.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  bullet.setCollisionFlags(flags);
  // Refreshed when moved
  bullet.forceActivationState(ISLAND_SLEEPING);
  bullet.setWorldTransform(pose);
  world_.addCollisionObject(&bullet, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

// Also works on an entry that was never attached, as it then has no object, body or shape to undo.
// The shape goes last, once neither an object nor the body uses it.
void PhysicsScene::Detach(ColliderEntry& entry) {
  Changed(!entry.body);
  if (entry.object) {
    world_.removeCollisionObject(entry.object.get());
    entry.object.reset();
  }
  if (BodyEntry* body = entry.body) {
    auto& list = entry.trigger ? body->triggers : body->solids;
    const auto it = std::find(list.begin(), list.end(), &entry);
    // The compound moves its last child into the hole; the list mirrors it
    if (!entry.trigger)
      body->compound->removeChildShapeByIndex(static_cast<int>(it - list.begin()));
    // Removing B from [A, B, C, D] leaves [A, D, C] here and in the compound, so an index found in
    // the list still names the right child.
    std::iter_swap(it, list.end() - 1);
    list.pop_back();
    entry.body = nullptr;
    // The body may collide with this very shape, which is about to go
    if (!entry.trigger) RefreshShape(*body);
  }
  entry.shape.reset();
}

// Searches from the object itself upwards. Bodies without an entry are not registered with physics
// and are passed over, so the collider goes to the next one above.
BodyEntry* PhysicsScene::NearestBody(GameObject& object) const {
  for (Transform* node = &object.transform(); node; node = node->parent()) {
    for (const auto& component : node->gameObject()->components()) {
      auto* body = dynamic_cast<Rigidbody*>(component.get());
      if (body && body->entry_) return body->entry_;
    }
  }
  return nullptr;
}

void PhysicsScene::RefreshShape(BodyEntry& body) {
  Changed(false);
  btRigidBody& bullet = *body.body;
  // Read before `frame` changes below, since ObjectPose depends on it. If the frame goes from
  // identity to an offset of (0, 1, 0), an unrotated object at (4, 0, 0) stays there while
  // Bullet's pose becomes (4, 1, 0).
  const btTransform objectPose = ObjectPose(body);
  // Moved children were updated without recomputing the compound's bounds, so that is made up for
  // here.
  body.compound->recalculateLocalAabb();
  // With no solid collider at all the body falls back to its empty compound.
  body.direct = body.solids.size() == 1;
  body.frame = body.direct ? body.solids.front()->local : btTransform::getIdentity();
  btCollisionShape* shape = body.direct ? body.solids.front()->shape.get()
                                        : static_cast<btCollisionShape*>(body.compound.get());
  bullet.setWorldTransform(objectPose * body.frame);
  bullet.setInterpolationWorldTransform(bullet.getWorldTransform());
  if (bullet.getCollisionShape() != shape) {
    // Bullet keeps per-pair state that depends on the shape; a new proxy drops it
    world_.removeRigidBody(&bullet);
    bullet.setCollisionShape(shape);
    UpdateMass(body);
    world_.addRigidBody(&bullet, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  } else {
    UpdateMass(body);
    world_.updateSingleAabb(&bullet);
  }
  body.shapeDirty = false;
}

void PhysicsScene::UpdateMass(BodyEntry& body) {
  btRigidBody& bullet = *body.body;
  if (body.kinematic) {
    bullet.setMassProps(0, btVector3(0, 0, 0));
  } else {
    const btScalar mass = std::max(body.component->mass_, kMinimumMass);
    // Used as it stands when there are no solid colliders, because an empty compound has no extent
    // to work an inertia from.
    btVector3 inertia(mass, mass, mass);
    if (!body.solids.empty()) bullet.getCollisionShape()->calculateLocalInertia(mass, inertia);
    bullet.setMassProps(mass, inertia);
  }
  // Bullet keeps the inverse inertia in world space as well, which has to follow the new mass
  // properties.
  bullet.updateInertiaTensor();
}

// Bullet wants a body out of the world while it changes between kinematic and dynamic
void PhysicsScene::ApplySettings(BodyEntry& body) {
  const Rigidbody& rigidbody = *body.component;
  btRigidBody& bullet = *body.body;
  // When AddBody calls this, the body is not in the world yet.
  if (bullet.isInWorld()) world_.removeRigidBody(&bullet);
  body.kinematic = rigidbody.isKinematic_;
  int flags = bullet.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (body.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  bullet.setCollisionFlags(flags);
  bullet.setLinearFactor(LinearFactor(rigidbody.constraints_));
  bullet.setAngularFactor(AngularFactor(rigidbody.constraints_));
  UpdateMass(body);
  bullet.setDamping(DragToDamping(rigidbody.drag_), DragToDamping(rigidbody.angularDrag_));
  // Without this flag addRigidBody below would give the body the world's gravity again, undoing
  // the zero set for bodies that don't use it.
  bullet.setFlags((bullet.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) |
                  (rigidbody.useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY));
  bullet.setGravity(rigidbody.useGravity_ ? ToBullet(gravity_) : btVector3(0, 0, 0));
  // Resting bodies stay awake: Bullet refreshes only awake bodies' boxes, and a velocity or a
  // move set by code would not wake one
  bullet.forceActivationState(DISABLE_DEACTIVATION);
  world_.addRigidBody(&bullet, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsScene::SyncTransforms() {
  Flush();
  // Nothing was moved, re-parented or re-layered since the last synchronisation read it all
  const uint64_t changes = SceneChanges::Count();
  if (changes == syncedChanges_) return;
  syncedChanges_ = changes;
  // A member reused between calls, so that a synchronisation doesn't allocate each time.
  std::vector<ColliderEntry*>& reattach = reattach_;
  reattach.clear();
  for (auto& body : bodies_) SyncBody(*body, reattach);
  for (auto& entry : colliders_) {
    if (!entry->body) SyncStatic(*entry, reattach);
  }
  // Put off until here because Detach and Attach edit the very lists of solids and triggers that
  // SyncBody walks.
  for (ColliderEntry* entry : reattach) {
    Detach(*entry);
    Attach(*entry);
  }
  for (auto& body : bodies_) {
    if (body->shapeDirty) RefreshShape(*body);
  }
}

void PhysicsScene::SyncBody(BodyEntry& body, std::vector<ColliderEntry*>& reattach) {
  const Transform& transform = body.component->transform();
  btRigidBody& bullet = *body.body;
  CheckLayer(body.info, bullet, body.component->gameObject().layer());
  const glm::mat4& matrix = transform.localToWorldMatrix();
  if (matrix != body.seen) {
    Changed(false);
    body.seen = matrix;
    const btTransform pose = PoseOf(transform) * body.frame;
    bullet.setWorldTransform(pose);
    // A kinematic body's velocity comes from its move between two steps; a dynamic one keeps its
    // velocity through the teleport
    if (!body.kinematic) bullet.setInterpolationWorldTransform(pose);
  }
  for (ColliderEntry* entry : body.solids) {
    if (!SyncAttached(body, *entry)) reattach.push_back(entry);
  }
  for (ColliderEntry* entry : body.triggers) {
    if (!SyncAttached(body, *entry)) reattach.push_back(entry);
  }
}

bool PhysicsScene::SyncAttached(BodyEntry& body, ColliderEntry& entry) {
  const Transform& transform = entry.component->transform();
  const int layer = ValidLayer(entry.component->gameObject().layer());
  if (layer != entry.info.layer) {
    // The body grid holds the layers trigger contacts are found with
    Changed(false);
    entry.info.layer = layer;
  }
  // Re-parented: the nearest body may be another one now
  if (transform.parent() != entry.parent) return false;
  const glm::mat4& matrix = transform.localToWorldMatrix();
  if (matrix == entry.seen) return true;
  Changed(false);
  entry.seen = matrix;
  const Collider& collider = *entry.component;
  if (!ScaledGeometry(collider.shape(), transform.lossyScale()).NearlyEquals(entry.geometry)) {
    return false;
  }
  const btTransform local =
      PoseOf(body.component->transform()).inverse() * ShapePose(transform, collider.center());
  if (!NearlyEqual(local, entry.local)) {
    entry.local = local;
    if (!entry.trigger) {
      const auto index =
          std::find(body.solids.begin(), body.solids.end(), &entry) - body.solids.begin();
      body.compound->updateChildTransform(static_cast<int>(index), local, false);
      body.shapeDirty = true;
    }
  }
  return true;
}

// Relies on the flush at the start of SyncTransforms: by then an entry without a body has been
// attached and owns an object.
void PhysicsScene::SyncStatic(ColliderEntry& entry, std::vector<ColliderEntry*>& reattach) {
  const Transform& transform = entry.component->transform();
  CheckLayer(entry.info, *entry.object, entry.component->gameObject().layer());
  if (transform.parent() != entry.parent) {
    reattach.push_back(&entry);
    return;
  }
  const glm::mat4& matrix = transform.localToWorldMatrix();
  if (matrix == entry.seen) return;
  Changed(true);
  entry.seen = matrix;
  const Collider& collider = *entry.component;
  if (!ScaledGeometry(collider.shape(), transform.lossyScale()).NearlyEquals(entry.geometry)) {
    reattach.push_back(&entry);
    return;
  }
  entry.object->setWorldTransform(ShapePose(transform, collider.center()));
  world_.updateSingleAabb(entry.object.get());
}

void PhysicsScene::WriteBack() {
  Changed(false);
  for (auto& entry : bodies_) {
    BodyEntry& body = *entry;
    if (body.kinematic) continue;
    const btTransform pose = ObjectPose(body);
    Transform& transform = body.component->transform();
    transform.SetPosition(ToGlm(pose.getOrigin()));
    transform.SetRotation(ToGlm(pose.getRotation()));
    body.seen = transform.localToWorldMatrix();
    // Colliders on the body's own object moved with it and need no second look
    for (ColliderEntry* solid : body.solids) {
      if (&solid->component->transform() == &transform) solid->seen = body.seen;
    }
    for (ColliderEntry* rider : body.triggers) {
      if (&rider->component->transform() == &transform) rider->seen = body.seen;
    }
  }
}

// `generation_` rises with every reported change and `staticVersion_` only with those to static
// colliders, so a reader that remembers a value can tell whether its results still hold.
void PhysicsScene::Changed(bool staticSet) {
  ++generation_;
  if (staticSet) ++staticVersion_;
}

void PhysicsScene::CheckLayer(ObjectInfo& info, btCollisionObject& object, int layer) {
  layer = ValidLayer(layer);
  if (info.layer == layer) return;
  // The body grid holds the layers trigger contacts are found with
  Changed(false);
  info.layer = layer;
  // Pairs are filtered when they form; a new proxy has them formed again
  world_.refreshBroadphaseProxy(&object);
}

// Solid colliders on a body have no proxy of their own and are covered by the body's.
void PhysicsScene::RefreshAllProxies() {
  for (auto& body : bodies_) world_.refreshBroadphaseProxy(body->body.get());
  for (auto& entry : colliders_) {
    if (entry->object) world_.refreshBroadphaseProxy(entry->object.get());
  }
}

void PhysicsScene::Step(float deltaTime) {
  SyncTransforms();
  if (settings_.gravity != gravity_) {
    gravity_ = settings_.gravity;
    world_.setGravity(ToBullet(gravity_));
  }
  // Bullet's narrow phase sees the poses the step starts from, and so do trigger contacts
  FindTriggerContacts();
  world_.stepSimulation(deltaTime, 0, deltaTime);
  WriteBack();
  DeliverTriggers();
}

}  // namespace engine
