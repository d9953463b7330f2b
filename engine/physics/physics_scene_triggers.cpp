// Trigger delivery of PhysicsScene: after a step, the collider pairs touching in trigger contacts
// are compared with the step before and the changes reach the components.
#include <array>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_world.h"

namespace engine {
namespace {

// The collider of one side of a contact; a compound names its child by index
ColliderEntry* ColliderAt(const ObjectInfo& info, int childIndex) {
  if (info.collider) return info.collider;
  const auto& solids = info.body->solids;
  if (info.body->direct) return solids.front();
  return childIndex >= 0 && static_cast<size_t>(childIndex) < solids.size() ? solids[childIndex]
                                                                            : nullptr;
}

// To the components of the collider's object, and of its body's object when that is another;
// `receivers` is scratch space
void SendTrigger(Collider& self, GameObject* bodyObject, Collider& other, bool enter,
                 std::vector<Ref<Component>>& receivers) {
  const std::array<Ref<GameObject>, 2> targets{
      &self.gameObject(), bodyObject != &self.gameObject() ? bodyObject : nullptr};
  const Ref<Collider> otherRef(&other);
  for (const Ref<GameObject>& target : targets) {
    if (!target) continue;
    receivers.clear();
    for (const auto& component : target->components()) receivers.emplace_back(component.get());
    for (const Ref<Component>& receiver : receivers) {
      Component* component = receiver.get();
      if (!component || !target || !target->activeInHierarchy() || !otherRef) continue;
      ObjectWorld::Invoke([&] {
        if (enter) {
          component->OnTriggerEnter(other);
        } else {
          component->OnTriggerExit(other);
        }
      });
    }
  }
  receivers.clear();
}

}  // namespace

// Contact points at or below zero distance are real overlaps of the shapes, unlike the
// broadphase's bounding boxes or Bullet's points kept within the contact threshold
void PhysicsScene::DeliverTriggers() {
  std::vector<TriggerPairs::Pair>& touching = touching_;
  touching.clear();
  const int manifolds = dispatcher_.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold& manifold = *dispatcher_.getManifoldByIndexInternal(i);
    const ObjectInfo& a = InfoOf(*manifold.getBody0());
    const ObjectInfo& b = InfoOf(*manifold.getBody1());
    if (!a.trigger && !b.trigger) continue;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      if (point.getDistance() > 0) continue;
      ColliderEntry* first = ColliderAt(a, point.m_index0);
      ColliderEntry* second = ColliderAt(b, point.m_index1);
      if (first && second) touching.push_back({first, second});
    }
  }
  const TriggerPairs::Changes& changes = triggerPairs_.Update(touching);
  if (changes.entered.empty() && changes.exited.empty()) return;

  std::vector<TriggerEvent>& events = triggerEvents_;
  events.clear();
  for (const auto& pair : changes.exited) {
    events.push_back({pair.first->component, pair.second->component, false});
  }
  for (const auto& pair : changes.entered) {
    events.push_back({pair.first->component, pair.second->component, true});
  }
  // A callback may remove colliders of later events; removed colliders report nothing more
  auto registered = [](const Ref<Collider>& collider) { return collider && collider->entry_; };
  auto bodyObject = [](const Collider& collider) -> GameObject* {
    const BodyEntry* body = collider.entry_->body;
    return body ? &body->component->gameObject() : nullptr;
  };
  for (const TriggerEvent& event : events) {
    if (registered(event.first) && registered(event.second)) {
      SendTrigger(*event.first, bodyObject(*event.first), *event.second, event.enter,
                  triggerReceivers_);
    }
    if (registered(event.first) && registered(event.second)) {
      SendTrigger(*event.second, bodyObject(*event.second), *event.first, event.enter,
                  triggerReceivers_);
    }
  }
}

}  // namespace engine
