// The level's static colliders, which the crew walks round and views are cut by, and copies of
// them in the world's physics, so that rays and overlaps see them while the level stays asleep.
#pragma once

#include <unordered_map>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class World;
}  // namespace engine

namespace app {

struct LevelParts;

struct StaticColliders {
  // Every collider awake with the level that a nav mesh would take as an obstacle
  std::vector<const engine::Collider*> all;
  // Those that stay in the way: all but what opens, a door's blocking zone and shutter and a
  // laser gate's barrier
  std::vector<const engine::Collider*> walls;
};

StaticColliders FindStaticColliders(const LevelParts& parts);

class PhysicsCopies {
 public:
  PhysicsCopies(engine::World& world, const std::vector<const engine::Collider*>& colliders);
  ~PhysicsCopies();
  PhysicsCopies(const PhysicsCopies&) = delete;
  PhysicsCopies& operator=(const PhysicsCopies&) = delete;

  // The collider of the level that a copy found by a query stands for; null for any other
  const engine::Collider* OriginalOf(const engine::Collider* copy) const;

 private:
  engine::World& world_;
  std::vector<engine::GameObject*> copies_;
  std::unordered_map<const engine::Collider*, const engine::Collider*> originals_;
};

}  // namespace app
