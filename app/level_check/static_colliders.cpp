/*
 * Splits the level's static colliders into all of them and the walls, which are those not
 * belonging to a door or gate that can open. PhysicsCopies then stands a copy of each given
 * collider in the world, so that physics queries can find the shapes while the level stays asleep,
 * and leads each copy back to its original. CheckPlaces probes against copies of the full set but
 * builds the ground from the walls alone.
 */
#include "app/level_check/static_colliders.h"

#include <algorithm>

#include "app/level_check/level_parts.h"
#include "engine/nav/collider_geometry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/world.h"
#include "mechanisms/door_laser.h"
#include "mechanisms/door_security.h"
#include "mechanisms/door_trigger.h"

namespace app {
namespace {

void AddCollidersOf(const engine::GameObject* object, std::vector<const engine::Collider*>& out) {
  if (!object) return;
  for (const engine::Collider* collider : object->GetComponentsInChildren<engine::Collider>(true)) {
    out.push_back(collider);
  }
}

// Doors open and gates switch off, so the crew may pass where they stand
std::vector<const engine::Collider*> OpeningColliders(const LevelParts& parts) {
  std::vector<const engine::Collider*> opening;
  for (const DoorTrigger* door : parts.doors) AddCollidersOf(door->BasicZone.get(), opening);
  for (const DoorSecurity* door : parts.securityDoors) {
    AddCollidersOf(door->BasicZone.get(), opening);
    for (const auto& collider : door->Colliders) {
      // A collider may get listed twice, through the zone and here; that does no harm, as the list
      // is only searched.
      if (collider) opening.push_back(collider.get());
    }
  }
  for (const DoorLaser* gate : parts.gates) {
    if (gate->Barrier) AddCollidersOf(gate->Barrier->gameObject(), opening);
  }
  return opening;
}

// Each kind copies only the fields it uses, and the centre is set once for all three. A new kind
// needs its own case, since `collider` is dereferenced after the switch.
engine::Collider& AddShape(const engine::ColliderShape& shape, engine::GameObject& copy) {
  engine::Collider* collider = nullptr;
  switch (shape.kind) {
    case engine::ColliderShape::Kind::Box: {
      auto& box = copy.AddComponent<engine::BoxCollider>();
      box.SetSize(shape.size);
      collider = &box;
      break;
    }
    case engine::ColliderShape::Kind::Sphere: {
      auto& sphere = copy.AddComponent<engine::SphereCollider>();
      sphere.SetRadius(shape.radius);
      collider = &sphere;
      break;
    }
    case engine::ColliderShape::Kind::Capsule: {
      auto& capsule = copy.AddComponent<engine::CapsuleCollider>();
      capsule.SetRadius(shape.radius);
      capsule.SetHeight(shape.height);
      capsule.SetDirection(shape.direction);
      collider = &capsule;
      break;
    }
  }
  collider->SetCenter(shape.center);
  return *collider;
}

}  // namespace

StaticColliders FindStaticColliders(const LevelParts& parts) {
  StaticColliders found;
  const std::vector<const engine::Collider*> opening = OpeningColliders(parts);
  for (const engine::Collider* collider : parts.colliders) {
    if (!engine::IsStaticObstacle(*collider)) continue;
    // Doors and gates stay in this set: the crew may walk through a door's place, but a thing
    // standing inside the closed door is still an error.
    found.all.push_back(collider);
    if (std::find(opening.begin(), opening.end(), collider) == opening.end()) {
      found.walls.push_back(collider);
    }
  }
  return found;
}

// The originals must outlive this object, which keeps plain pointers to them.
PhysicsCopies::PhysicsCopies(engine::World& world,
                             const std::vector<const engine::Collider*>& colliders)
    : world_(world) {
  for (const engine::Collider* original : colliders) {
    engine::GameObject& copy = world.CreateGameObject(original->gameObject().name());
    copy.SetLayer(original->gameObject().layer());
    const engine::Transform& pose = original->transform();
    copy.transform().SetPosition(pose.position());
    copy.transform().SetRotation(pose.rotation());
    // The copy has no parent, so the world scale becomes its local one: a child scaled 1.5 under a
    // parent scaled 2 gives a copy scaled 3.
    copy.transform().SetLocalScale(pose.lossyScale());
    // Keyed by the copy's collider, because that is what a physics query hands back.
    originals_[&AddShape(original->shape(), copy)] = original;
    copies_.push_back(&copy);
  }
}

PhysicsCopies::~PhysicsCopies() {
  // Removed at once rather than later, so no copy is left for queries made after the checks.
  for (engine::GameObject* copy : copies_) world_.DestroyImmediate(copy);
}

// Null for a collider that is not one of these copies, which lets StandsIn pass over whatever else
// is in the world.
const engine::Collider* PhysicsCopies::OriginalOf(const engine::Collider* copy) const {
  auto found = originals_.find(copy);
  return found == originals_.end() ? nullptr : found->second;
}

}  // namespace app
