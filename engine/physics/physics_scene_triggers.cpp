// Triggers of PhysicsScene: before a step, the collider pairs whose shapes overlap with a trigger
// on one side and a body on at least one; after the step they are compared with the step
// before's and the changes reach the components.
#include <array>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_overlap.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_world.h"

namespace engine {
namespace {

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

// Real overlaps of the shapes count, not of their bounding boxes. The pairs are those Bullet's
// broadphase filter would let meet: layers that collide, not two colliders of one body.
void PhysicsScene::FindTriggerContacts() {
  std::vector<TriggerPairs::Pair>& touching = touching_;
  touching.clear();
  RefreshBodyGrid();
  if (gridVersion_ != staticVersion_) RebuildStaticGrid();
  auto collide = [this](int a, int b) { return (matrix_[a] >> b) & 1u; };
  const std::vector<BodyColliderGrid::Item>& items = bodyGrid_.items();
  for (uint32_t index = 0; index < items.size(); ++index) {
    const BodyColliderGrid::Item& item = items[index];
    if (!item.trigger) continue;
    bodyGrid_.Query(item.bounds, [&](uint32_t otherIndex, const BodyColliderGrid::Item& other) {
      if (other.body == item.body) return;
      // Two triggers meet once, from the first one's side
      if (other.trigger && otherIndex < index) return;
      if (collide(item.layer, other.layer) &&
          ShapesOverlap(item.geometry, item.pose, other.geometry, other.pose)) {
        touching.push_back({item.entry, other.entry});
      }
    });
    staticGrid_.Query(item.bounds.min.x(), item.bounds.max.x(), item.bounds.min.z(),
                      item.bounds.max.z(), [&](const StaticColliderGrid::Item& still) {
                        ColliderEntry& entry = *still.entry;
                        if (BoundsMeet(item.bounds, still.bounds) &&
                            collide(item.layer, entry.info.layer) &&
                            ShapesOverlap(item.geometry, item.pose, entry.geometry,
                                          entry.object->getWorldTransform())) {
                          touching.push_back({item.entry, &entry});
                        }
                      });
  }
  // A static trigger meets the solids riding bodies; triggers riding bodies found it above
  for (const StaticColliderGrid::Item& still : staticTriggers_) {
    ColliderEntry& trigger = *still.entry;
    const btTransform& pose = trigger.object->getWorldTransform();
    bodyGrid_.Query(still.bounds, [&](uint32_t, const BodyColliderGrid::Item& other) {
      if (!other.trigger && collide(trigger.info.layer, other.layer) &&
          ShapesOverlap(trigger.geometry, pose, other.geometry, other.pose)) {
        touching.push_back({&trigger, other.entry});
      }
    });
  }
}

void PhysicsScene::DeliverTriggers() {
  const TriggerPairs::Changes& changes = triggerPairs_.Update(touching_);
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
