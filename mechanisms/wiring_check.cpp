/*
 * Gathers the wiring problems of one owner through the Require calls, then Report joins them into
 * a single error.
 */
#include "mechanisms/wiring_check.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/describe.h"
#include "engine/scene/game_object.h"

bool HasTriggerVolume(const engine::GameObject& object) {
  std::vector<engine::Collider*> colliders;
  if (object.GetComponent<engine::Rigidbody>()) {
    colliders = object.GetComponentsInChildren<engine::Collider>(true);
  } else {
    // Without a rigid body, contacts of colliders below the object do not reach it, so only its
    // own count. Finding none yields false.
    for (const auto& component : object.components()) {
      if (auto* collider = dynamic_cast<engine::Collider*>(component.get())) {
        colliders.push_back(collider);
      }
    }
  }
  return std::any_of(colliders.begin(), colliders.end(),
                     [](const engine::Collider* collider) { return collider->isTrigger(); });
}

// The owner is held by reference, so a check must not outlive it; mechanisms keep theirs local to
// Start.
WiringCheck::WiringCheck(const engine::Component& owner) : owner_(owner) {}

void WiringCheck::Require(bool present, std::string_view problem) {
  if (!present) problems_.emplace_back(problem);
}

void WiringCheck::RequireTriggerVolume() {
  if (!HasTriggerVolume(owner_.gameObject())) {
    problems_.emplace_back("no trigger collider on its object, so nothing can touch it");
  }
}

bool WiringCheck::Report() const {
  if (problems_.empty()) return true;
  // Each problem is worded to follow "has", as in "has no MeshButton, so its tint cannot show; no
  // gates in Doors".
  engine::Log::Error(
      fmt::format("{}: has {}", engine::Describe(owner_), fmt::join(problems_, "; ")));
  return false;
}
