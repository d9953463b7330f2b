// The physics world's machinery behind PhysicsWorld: the Bullet world, the entries of the
// registered colliders and bodies, transform synchronisation, stepping, trigger bookkeeping and
// the queries. For the physics files only.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/body_collider_grid.h"
#include "engine/physics/physics_entries.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_collider_grid.h"
#include "engine/physics/trigger_pairs.h"
#include "engine/scene/component.h"

namespace engine {

class GameObject;

// Rays cast "to infinity" end here, far beyond any level
inline constexpr float kMaxRayLength = 1e6f;

// A collider that a fan of horizontal rays may hit, with its world pose and bounds
struct FanCandidate {
  const ColliderEntry* entry;
  btTransform pose;
  ShapeBounds bounds;
  // The box the general ray cast tests before the shape: a ray grazing a corner can pass the
  // shape's own test and miss this one
  ShapeBounds culling;
};

class PhysicsScene {
 public:
  explicit PhysicsScene(const PhysicsSettings& settings);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // Called by the components. Removal never reads the component's object, so that it also
  // works while the world tears its objects down.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderChanged(Collider& collider);
  Rigidbody* AttachedBody(const Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void BodySettingsChanged(Rigidbody& body);

  void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  void SyncTransforms();
  void Step(float deltaTime);

  std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                    uint32_t layerMask, bool hitTriggers);
  std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                     uint32_t layerMask, bool hitTriggers);
  void OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask, bool hitTriggers,
                     std::vector<Collider*>& found);

  // After the synchronisation every query makes: the colliders on the mask that horizontal rays
  // from `origin` reaching `reach` can hit. Static ones come from a grid of their footprints.
  void GatherFan(const btVector3& origin, btScalar reach, uint32_t layerMask, bool hitTriggers,
                 std::vector<FanCandidate>& out);
  // Changes whenever a query could answer differently: a collider attached, detached or moved
  uint64_t generation() const { return generation_; }
  // Pairs of solid colliders whose bounds touch, as Bullet keeps them; new ones stop being added
  // past kMaxSolidPairs
  int overlappingPairs() const;
  static constexpr int kMaxSolidPairs = 20000;

 private:
  class PairFilter : public btOverlapFilterCallback {
   public:
    explicit PairFilter(const std::array<uint32_t, 32>& matrix) : matrix_(matrix) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    void SetPairs(const btOverlappingPairCache* pairs) { pairs_ = pairs; }

   private:
    const std::array<uint32_t, 32>& matrix_;
    const btOverlappingPairCache* pairs_ = nullptr;
  };

  void Flush();
  void MarkPending(ColliderEntry& entry);
  void Attach(ColliderEntry& entry);
  void Detach(ColliderEntry& entry);
  BodyEntry* NearestBody(GameObject& object) const;
  void RefreshShape(BodyEntry& body);
  void ApplySettings(BodyEntry& body);
  void UpdateMass(BodyEntry& body);
  void SyncBody(BodyEntry& body, std::vector<ColliderEntry*>& reattach);
  // False when the shape must be rebuilt
  bool SyncAttached(BodyEntry& body, ColliderEntry& entry);
  void SyncStatic(ColliderEntry& entry, std::vector<ColliderEntry*>& reattach);
  void WriteBack();
  void Changed(bool staticSet);
  void RebuildStaticGrid();
  void RefreshBodyGrid();
  void CheckLayer(ObjectInfo& info, btCollisionObject& object, int layer);
  void RefreshAllProxies();
  void FindTriggerContacts();
  void DeliverTriggers();
  void PrepareQuery();
  template <class Visit>
  void CastRay(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask,
               bool hitTriggers, Visit&& visit);

  const PhysicsSettings& settings_;
  std::array<uint32_t, 32> matrix_;
  PairFilter filter_{matrix_};
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  glm::vec3 gravity_{0.0f};

  std::vector<std::unique_ptr<ColliderEntry>> colliders_;
  std::vector<std::unique_ptr<BodyEntry>> bodies_;
  std::vector<ColliderEntry*> pending_;
  uint64_t nextId_ = 1;
  TriggerPairs triggerPairs_;
  uint64_t generation_ = 0;
  // Counts changes to the static colliders; the grid is rebuilt when it has moved on
  uint64_t staticVersion_ = 1;
  uint64_t gridVersion_ = 0;
  StaticColliderGrid staticGrid_;
  // Static triggers with their bounds, gathered with the grid
  std::vector<StaticColliderGrid::Item> staticTriggers_;
  // The colliders riding bodies, for trigger contacts and queries; built again when generation_
  // has moved on
  BodyColliderGrid bodyGrid_;
  std::vector<BodyColliderGrid::Item> bodyItems_;
  uint64_t bodyGridGeneration_ = ~uint64_t{0};
  // Kept from query to query
  std::vector<ColliderEntry*> overlaps_;
  std::vector<uint32_t> fanItems_;
  std::vector<ColliderEntry*> reattach_;
  struct TriggerEvent {
    Ref<Collider> first;
    Ref<Collider> second;
    bool enter;
  };
  // Trigger contacts found before a step, reported after it
  std::vector<TriggerPairs::Pair> touching_;
  std::vector<TriggerEvent> triggerEvents_;
  std::vector<Ref<Component>> triggerReceivers_;
  // SceneChanges::Count() when the last synchronisation began
  uint64_t syncedChanges_ = ~uint64_t{0};
};

}  // namespace engine
