/*
 * Routes pointer presses to the components on the object under them. PointerDown casts a ray,
 * gathers the targets and records the press under the pointer's id; PointerMove only updates its
 * position, Update turns that into drags, and PointerUp ends it with a release and perhaps a tap.
 * A press keeps a Ref to its collider and not its targets, which are gathered afresh for the
 * press, each drag and the release, so objects may vanish in between.
 */
#include "engine/platform/world_pointer.h"

#include <algorithm>
#include <exception>

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/pointer_target.h"

namespace engine {
namespace {

// Gathered before any call, since a target may deactivate or destroy the object it sits on
std::vector<Ref<Component>> TargetsOn(const Collider& collider) {
  std::vector<Ref<Component>> targets;
  if (!collider.IsAlive() || !collider.gameObject().activeInHierarchy()) return targets;
  for (const auto& component : collider.gameObject().components()) {
    if (component->IsAlive() && component->enabled() &&
        dynamic_cast<PointerTarget*>(component.get())) {
      targets.emplace_back(component.get());
    }
  }
  return targets;
}

template <class Call>
void Deliver(const std::vector<Ref<Component>>& targets, Call call) {
  for (const Ref<Component>& target : targets) {
    // Checked for each target in turn, since an earlier one's call may have destroyed or disabled
    // this one.
    if (!target || !target->isActiveAndEnabled()) continue;
    // A failing target is logged and never reaches the input loop, as other hooks
    try {
      call(*dynamic_cast<PointerTarget*>(target.get()));
    } catch (const std::exception& error) {
      Log::Error(error.what());
    }
  }
}

}  // namespace

Collider* WorldPointer::Raycast(glm::vec2 screenPoint) const {
  std::vector<Camera*> cameras = Camera::DrawOrder(world_);
  for (auto camera = cameras.rbegin(); camera != cameras.rend(); ++camera) {
    Ray ray = (*camera)->ScreenPointToRay(screenPoint);
    // The ray starts on the near plane, so it gets the distance left to the far one: with planes
    // at 0.3 and 1000 that is 999.7.
    float reach = (*camera)->farClipPlane - (*camera)->nearClipPlane;
    std::optional<RaycastHit> hit = physics_.Raycast(
        ray.origin, ray.direction, reach, (*camera)->cullingMask & kDefaultRaycastLayers);
    // Settles the search even if the collider's object has no targets, so it shields whatever
    // lower cameras see there.
    if (hit) return hit->collider;
  }
  return nullptr;
}

WorldPointer::Press* WorldPointer::Find(long long pointerId) {
  auto press = std::find_if(presses_.begin(), presses_.end(),
                            [pointerId](const Press& held) { return held.pointerId == pointerId; });
  return press == presses_.end() ? nullptr : &*press;
}

bool WorldPointer::PointerDown(const PointerEvent& event) {
  // A new down for an id still pressed ends the old press first, which keeps one press per id for
  // Find.
  if (Find(event.pointerId)) PointerUp({PointerPhase::Up, event.position, event.pointerId});
  Collider* collider = Raycast(event.position);
  if (!collider) return false;
  std::vector<Ref<Component>> targets = TargetsOn(*collider);
  if (targets.empty()) return false;
  presses_.push_back({event.pointerId, Ref<Collider>(collider), event.position});
  Deliver(targets, [&event](PointerTarget& target) { target.OnPointerPress(event); });
  return true;
}

bool WorldPointer::PointerMove(const PointerEvent& event) {
  Press* press = Find(event.pointerId);
  if (!press) return false;
  // Only stored; Update reports it, so several moves between two updates give one drag.
  press->position = event.position;
  return true;
}

bool WorldPointer::PointerUp(const PointerEvent& event) {
  Press* found = Find(event.pointerId);
  if (!found) return false;
  // A copy, since the erase below invalidates the pointer. Erasing before the calls lets a target
  // start a new press under the same id.
  Press press = *found;
  std::erase_if(presses_,
                [&event](const Press& held) { return held.pointerId == event.pointerId; });
  // The object went away during the press; the pointer still belonged to the world, so the answer
  // is true.
  if (!press.collider) return true;
  std::vector<Ref<Component>> targets = TargetsOn(*press.collider);
  Deliver(targets, [&event](PointerTarget& target) { target.OnPointerRelease(event); });
  // The collider is tested again because a release call may have destroyed it. A finger that slid
  // off it gets a release but no tap.
  if (press.collider && Raycast(event.position) == press.collider.get()) {
    Deliver(targets, [&event](PointerTarget& target) { target.OnPointerTap(event); });
  }
  return true;
}

void WorldPointer::Update() {
  // A copy: a drag may release or start presses
  std::vector<Press> held = presses_;
  for (const Press& press : held) {
    if (!press.collider) continue;
    PointerEvent event{PointerPhase::Move, press.position, press.pointerId};
    Deliver(TargetsOn(*press.collider),
            [&event](PointerTarget& target) { target.OnPointerDrag(event); });
  }
}

}  // namespace engine
