// Physics costs: one fixed step of a crowd of 200 capsules pushing into each other in a walled
// room, and one ray against a level-sized static scene, through the engine and through raw
// Bullet on the same geometry.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/world.h"

namespace {

// Each benchmark builds its own world before its timed loop, so setup stays out of the figures.
// Plain slab lists describe the scene: one path turns them into engine box colliders, the other
// into Bullet boxes. The two ray benchmarks draw the same slabs and rays from fixed seeds, which
// makes their times and hit shares comparable. The crowd benchmark uses the bare room and steps
// the bodies until they have packed before timing starts.
constexpr float kRoom = 60.0f;
constexpr float kStep = 0.02f;

struct Slab {
  // Centre and full extents, not half extents.
  glm::vec3 center;
  glm::vec3 size;
};

// A 60 x 60 room: floor and four walls
std::vector<Slab> RoomGeometry() {
  // The floor's top lies at y = 0 (-0.5 plus half of 1), and the walls stand on it up to y = 3.
  return {{{0.0f, -0.5f, 0.0f}, {kRoom, 1.0f, kRoom}},
          {{kRoom / 2, 1.5f, 0.0f}, {1.0f, 3.0f, kRoom}},
          {{-kRoom / 2, 1.5f, 0.0f}, {1.0f, 3.0f, kRoom}},
          {{0.0f, 1.5f, kRoom / 2}, {kRoom, 3.0f, 1.0f}},
          {{0.0f, 1.5f, -kRoom / 2}, {kRoom, 3.0f, 1.0f}}};
}

// The room with 300 wall segments inside it
std::vector<Slab> LevelGeometry() {
  std::vector<Slab> slabs = RoomGeometry();
  // The fixed seed gives every call the same walls. Changing the order or number of draws changes
  // the whole layout.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-kRoom / 2 + 3, kRoom / 2 - 3);
  std::uniform_real_distribution<float> length(2.0f, 6.0f);
  for (int i = 0; i < 300; ++i) {
    const float l = length(random);
    // Odd segments run along x, even ones along z. Centres stay within 27 of the middle, so a
    // segment of length 6 reaches at most 30, the centre line of the outer wall.
    const glm::vec3 size = i % 2 ? glm::vec3(l, 3.0f, 0.5f) : glm::vec3(0.5f, 3.0f, l);
    slabs.push_back({{place(random), 1.5f, place(random)}, size});
  }
  return slabs;
}

struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;
};

// Horizontal rays of view-cone length from random points at chest height
std::vector<Ray> Rays() {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> place(-kRoom / 2 + 1, kRoom / 2 - 1);
  std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
  std::vector<Ray> rays(4096);
  for (Ray& ray : rays) {
    const float a = angle(random);
    // Sine and cosine give a unit direction, so the cast length is in world units. At y = 1 a
    // level ray passes above the floor and can only meet walls.
    ray = {{place(random), 1.0f, place(random)}, {std::sin(a), 0.0f, std::cos(a)}};
  }
  return rays;
}

constexpr float kRayLength = 10.0f;

void Build(engine::World& world, const std::vector<Slab>& slabs) {
  for (const Slab& slab : slabs) {
    auto& box = world.CreateGameObject("wall").AddComponent<engine::BoxCollider>();
    box.transform().SetPosition(slab.center);
    box.SetSize(slab.size);
  }
}

void BM_CrowdStep(benchmark::State& state) {
  engine::World world;
  Build(world, RoomGeometry());
  std::vector<engine::Rigidbody*> crowd;
  for (int i = 0; i < 200; ++i) {
    auto& capsule = world.CreateGameObject("crew").AddComponent<engine::CapsuleCollider>();
    // Twenty columns by ten rows, 2 units apart: body 0 starts at (-19, 1, -9) and body 199 at
    // (19, 1, 9).
    capsule.transform().SetPosition({static_cast<float>(i % 20) * 2.0f - 19.0f, 1.0f,
                                     static_cast<float>(i / 20) * 2.0f - 9.0f});
    auto& body = capsule.gameObject().AddComponent<engine::Rigidbody>();
    // Keeps the capsules upright when they are pushed; turning about y stays free.
    body.SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                        engine::RigidbodyConstraints::FreezeRotationZ);
    crowd.push_back(&body);
  }
  // Everyone heads for the middle, so the crowd packs together against itself and the walls
  auto drive = [&] {
    for (engine::Rigidbody* body : crowd) {
      const glm::vec3 to = -body->transform().position();
      const float distance = std::hypot(to.x, to.z);
      // Scales the horizontal offset to a speed of 5: an offset of (3, 4) has length 5 and gives
      // velocity (3, 0, 4). The guard avoids dividing by almost zero at the centre.
      if (distance > 0.1f) body->SetVelocity(glm::vec3(to.x, 0.0f, to.z) * (5.0f / distance));
    }
  };
  // 300 steps of 0.02 are 6 simulated seconds. The farthest body starts about 21 units out and
  // would need some 4.2 seconds unhindered, so the timed steps see a packed crowd.
  for (int i = 0; i < 300; ++i) {
    drive();
    world.physics().Simulate(kStep, kStep);
  }
  // The timed figure includes setting the 200 velocities as well as the step.
  for (auto _ : state) {
    drive();
    world.physics().Simulate(kStep, kStep);
  }
}
BENCHMARK(BM_CrowdStep)->Unit(benchmark::kMillisecond);

void BM_EngineRaycast(benchmark::State& state) {
  engine::World world;
  Build(world, LevelGeometry());
  // Brings the walls' new positions into the physics world once, as the run with automatic
  // synchronisation off relies on this call.
  world.physics().SyncTransforms();
  // As the view cone casts them: without a transform synchronisation per ray
  world.physics().settings().autoSyncTransforms = state.range(0) != 0;
  const std::vector<Ray> rays = Rays();
  size_t next = 0;
  int hits = 0;
  for (auto _ : state) {
    // Cycles through the 4096 prepared rays, so no random numbers are drawn inside the timing.
    const Ray& ray = rays[next++ % rays.size()];
    const auto hit = world.physics().Raycast(ray.origin, ray.direction, kRayLength);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EngineRaycast)->ArgName("autoSync")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RawBulletRayTest(benchmark::State& state) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &configuration);
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  for (const Slab& slab : LevelGeometry()) {
    // Bullet's box shape takes half extents, hence the factor of 0.5.
    auto& shape = shapes.emplace_back(
        std::make_unique<btBoxShape>(btVector3(slab.size.x, slab.size.y, slab.size.z) * 0.5f));
    auto& object = objects.emplace_back(std::make_unique<btCollisionObject>());
    object->setCollisionShape(shape.get());
    // The origin is set before the object is added, because Bullet computes its broadphase bounds
    // from the transform on adding.
    object->getWorldTransform().setOrigin(btVector3(slab.center.x, slab.center.y, slab.center.z));
    world.addCollisionObject(object.get());
  }
  world.updateAabbs();
  const std::vector<Ray> rays = Rays();
  size_t next = 0;
  int hits = 0;
  for (auto _ : state) {
    const Ray& ray = rays[next++ % rays.size()];
    const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
    const btVector3 to =
        from + btVector3(ray.direction.x, ray.direction.y, ray.direction.z) * kRayLength;
    // A fresh callback for each ray: it keeps the closest fraction found, so a reused one would
    // carry an earlier hit into the next cast.
    btCollisionWorld::ClosestRayResultCallback callback(from, to);
    world.rayTest(from, to, callback);
    hits += callback.hasHit();
    benchmark::DoNotOptimize(callback.m_closestHitFraction);
  }
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  // The objects are declared after the world and so are destroyed before it. Removing them first
  // keeps the world's destructor from reaching freed objects.
  for (auto& object : objects) world.removeCollisionObject(object.get());
}
BENCHMARK(BM_RawBulletRayTest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
