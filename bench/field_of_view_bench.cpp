// View-cone costs in a level-sized room of 60 wall boxes: one fan mesh build (901 rays and the
// edge searches) beside 901 raw Bullet ray casts along the same rays, a still cone's frame, the
// same rays through the general ray cast and through a fan query, twenty cones' builds in one
// frame, and one detection scan with 50 characters in range.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "actors/base_character.h"
#include "actors/field_of_view/field_of_view.h"
#include "composition/register_game.h"
#include "engine/base/euler.h"
#include "engine/base/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/fan_query.h"
#include "engine/scene/template.h"
#include "engine/world.h"
#include "support/allocation_counter.h"
#include "vocabulary/collision_tags.h"

namespace {

constexpr float kRoom = 60.0f;

struct Slab {
  glm::vec3 center;
  glm::vec3 size;
};

// The room's four walls and 56 wall segments inside it
std::vector<Slab> LevelWalls() {
  std::vector<Slab> slabs = {{{kRoom / 2, 1.5f, 0.0f}, {1.0f, 3.0f, kRoom}},
                             {{-kRoom / 2, 1.5f, 0.0f}, {1.0f, 3.0f, kRoom}},
                             {{0.0f, 1.5f, kRoom / 2}, {kRoom, 3.0f, 1.0f}},
                             {{0.0f, 1.5f, -kRoom / 2}, {kRoom, 3.0f, 1.0f}}};
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-kRoom / 2 + 3, kRoom / 2 - 3);
  std::uniform_real_distribution<float> length(2.0f, 6.0f);
  while (slabs.size() < 60) {
    const float l = length(random);
    const glm::vec3 size = slabs.size() % 2 ? glm::vec3(l, 3.0f, 0.5f) : glm::vec3(0.5f, 3.0f, l);
    const glm::vec3 center{place(random), 1.5f, place(random)};
    // The middle stays clear for the cones
    if (std::abs(center.x) < 2.5f && std::abs(center.z) < 2.5f) continue;
    slabs.push_back({center, size});
  }
  return slabs;
}

// Counts sightings instead of turning to face them, so that every scan sees the same
class Counter : public BaseCharacter {
 public:
  void Attack(BaseCharacter&) override { ++sightings; }
  long long sightings = 0;
};

class Level {
 public:
  Level() : world_(engine::WorldSettings{CREW_ESCAPE_CONTENT_DIR, {}}) {
    RegisterGame(world_);
    engine::Log::SetConsoleEnabled(false);
    for (const Slab& slab : LevelWalls()) {
      auto& wall = world_.CreateGameObject("Wall");
      wall.SetLayer(static_cast<int>(Layer::Wall));
      wall.transform().SetPosition(slab.center);
      wall.AddComponent<engine::BoxCollider>().SetSize(slab.size);
    }
  }
  ~Level() { engine::Log::SetConsoleEnabled(true); }

  FieldOfView& Cone(glm::vec3 position, float yaw, float radius, float edgeDstThreshold) {
    engine::World::BuildScope scope(world_);
    auto& owner = world_.CreateGameObject("Owner");
    owner.transform().SetPosition(position);
    owner.transform().SetEulerAngles({0.0f, yaw, 0.0f});
    owner.AddComponent<Counter>();
    engine::GameObject* cone = world_.Instantiate(
        *world_.resources().Load<engine::Template>("ViewCone"), &owner.transform());
    auto& fov = *cone->GetComponent<FieldOfView>();
    fov.viewRadius = radius;
    fov.edgeDstThreshold = edgeDstThreshold;
    // No scans while the meshes are measured
    fov.delayBetweenFOVUpdates = 1e9f;
    return fov;
  }

  engine::World& world() { return world_; }

 private:
  engine::World world_;
};

// The same walls in a plain Bullet collision world
class RawBullet {
 public:
  RawBullet() : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &configuration_) {
    for (const Slab& slab : LevelWalls()) {
      auto& shape = shapes_.emplace_back(
          std::make_unique<btBoxShape>(btVector3(slab.size.x, slab.size.y, slab.size.z) * 0.5f));
      auto& object = objects_.emplace_back(std::make_unique<btCollisionObject>());
      object->setCollisionShape(shape.get());
      object->getWorldTransform().setOrigin(btVector3(slab.center.x, slab.center.y, slab.center.z));
      world_.addCollisionObject(object.get());
    }
    world_.updateAabbs();
  }
  ~RawBullet() {
    for (auto& object : objects_) world_.removeCollisionObject(object.get());
  }

  // Microseconds for the cone's 901 rays, best of several rounds
  double TimeCone(glm::vec3 origin, float yaw, float radius) {
    const btVector3 from(origin.x, origin.y, origin.z);
    double best = 1e30;
    int hits = 0;
    for (int round = 0; round < 20; ++round) {
      const auto start = std::chrono::steady_clock::now();
      for (int repeat = 0; repeat < 20; ++repeat) {
        for (int i = 0; i <= 900; ++i) {
          const float a = (yaw - 45.0f + 0.1f * static_cast<float>(i)) * engine::kDegToRad;
          const btVector3 to = from + btVector3(std::sin(a), 0.0f, std::cos(a)) * radius;
          btCollisionWorld::ClosestRayResultCallback callback(from, to);
          world_.rayTest(from, to, callback);
          hits += callback.hasHit();
        }
      }
      const std::chrono::duration<double, std::micro> took =
          std::chrono::steady_clock::now() - start;
      best = std::min(best, took.count() / 20);
    }
    benchmark::DoNotOptimize(hits);
    return best;
  }

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
  std::vector<std::unique_ptr<btBoxShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

// Arguments: the cone's radius and its edge distance threshold in tenths. The cone turns by a
// degree and back at every build, so that each build is a real one; the counters show the
// allocations per build and the build's cost per 901 raw Bullet casts measured in the same run.
void BM_DrawFieldOfView(benchmark::State& state) {
  Level level;
  const float radius = static_cast<float>(state.range(0));
  const float threshold = static_cast<float>(state.range(1)) / 10.0f;
  const glm::vec3 at{0.0f, 0.0f, 0.0f};
  FieldOfView& cone = level.Cone(at, 30.0f, radius, threshold);
  engine::Transform& owner = *cone.transform().parent();
  level.world().physics().SyncTransforms();
  cone.LateUpdate();
  bool turned = false;
  auto build = [&] {
    turned = !turned;
    owner.SetEulerAngles({0.0f, turned ? 31.0f : 30.0f, 0.0f});
    cone.LateUpdate();
  };
  const size_t allocations = bench::Allocations();
  for (auto _ : state) build();
  const double perBuild = static_cast<double>(bench::Allocations() - allocations) /
                          static_cast<double>(state.iterations());
  // Best of several rounds on either side, so that a busy machine weighs on neither
  double best = 1e30;
  for (int round = 0; round < 20; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int repeat = 0; repeat < 50; ++repeat) build();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / 50);
  }
  owner.SetEulerAngles({0.0f, 30.0f, 0.0f});
  cone.LateUpdate();
  const double bullet = RawBullet().TimeCone(cone.transform().position(), 30.0f, radius);
  state.counters["points"] = static_cast<double>(cone.viewPoints.size());
  state.counters["allocs"] = perBuild;
  state.counters["best_us"] = best;
  state.counters["bullet_901_us"] = bullet;
  state.counters["bullet_per_cone"] = bullet / best;
}
BENCHMARK(BM_DrawFieldOfView)
    ->ArgNames({"radius", "threshold10"})
    ->Args({10, 0})
    ->Args({10, 5})
    ->Args({50, 0})
    ->Args({50, 5})
    ->Unit(benchmark::kMicrosecond);

// A cone stepping a centimetre to and fro at every build, as a walking guard's does: each build
// gathers and partitions the walls anew
void BM_DrawFieldOfViewMoving(benchmark::State& state) {
  Level level;
  const float radius = static_cast<float>(state.range(0));
  FieldOfView& cone = level.Cone({0.0f, 0.0f, 0.0f}, 30.0f, radius, 0.0f);
  engine::Transform& owner = *cone.transform().parent();
  level.world().physics().SyncTransforms();
  bool stepped = false;
  for (auto _ : state) {
    stepped = !stepped;
    owner.SetPosition({stepped ? 0.01f : 0.0f, 0.0f, 0.0f});
    cone.LateUpdate();
  }
}
BENCHMARK(BM_DrawFieldOfViewMoving)
    ->ArgName("radius")
    ->Arg(10)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond);

// A cone standing still over walls standing still: its fan is kept, not built again
void BM_DrawFieldOfViewStill(benchmark::State& state) {
  Level level;
  FieldOfView& cone = level.Cone({0.0f, 0.0f, 0.0f}, 30.0f, 10.0f, 0.0f);
  level.world().physics().SyncTransforms();
  cone.LateUpdate();
  const uint64_t version = cone.viewMesh->version();
  for (auto _ : state) cone.LateUpdate();
  if (cone.viewMesh->version() != version) state.SkipWithError("the fan was built again");
}
BENCHMARK(BM_DrawFieldOfViewStill)->Unit(benchmark::kMicrosecond);

// The same 901 rays through the general ray cast, for comparison
void BM_GeneralRaycast901(benchmark::State& state) {
  Level level;
  engine::PhysicsWorld& physics = level.world().physics();
  physics.SyncTransforms();
  physics.settings().autoSyncTransforms = false;
  const float radius = static_cast<float>(state.range(0));
  const glm::vec3 origin{0.0f, 0.1f, 0.0f};
  for (auto _ : state) {
    for (int i = 0; i <= 900; ++i) {
      const float a = (30.0f - 45.0f + 0.1f * static_cast<float>(i)) * engine::kDegToRad;
      benchmark::DoNotOptimize(physics.Raycast(origin, {std::sin(a), 0.0f, std::cos(a)}, radius,
                                               LayerMask(Layer::Wall)));
    }
  }
}
BENCHMARK(BM_GeneralRaycast901)->ArgName("radius")->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// The same 901 rays through a fan query prepared for them, as a cone casts them
void BM_FanQuery901(benchmark::State& state) {
  Level level;
  engine::PhysicsWorld& physics = level.world().physics();
  physics.SyncTransforms();
  physics.settings().autoSyncTransforms = false;
  const float radius = static_cast<float>(state.range(0));
  const glm::vec3 origin{0.0f, 0.1f, 0.0f};
  engine::FanQuery fan(physics, origin, radius, LayerMask(Layer::Wall));
  for (auto _ : state) {
    fan.Prepare(origin, radius, LayerMask(Layer::Wall));
    for (int i = 0; i <= 900; ++i) {
      const float a = (30.0f - 45.0f + 0.1f * static_cast<float>(i)) * engine::kDegToRad;
      benchmark::DoNotOptimize(fan.Raycast({std::sin(a), 0.0f, std::cos(a)}, radius));
    }
  }
}
BENCHMARK(BM_FanQuery901)->ArgName("radius")->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// Twenty cones about the room, each rebuilt once per frame
void BM_TwentyCones(benchmark::State& state) {
  Level level;
  std::mt19937 random(3);
  std::uniform_real_distribution<float> place(-kRoom / 2 + 2, kRoom / 2 - 2);
  std::uniform_real_distribution<float> yaw(0.0f, 360.0f);
  std::vector<FieldOfView*> cones;
  for (int i = 0; i < 20; ++i) {
    cones.push_back(&level.Cone({place(random), 0.0f, place(random)}, yaw(random),
                                static_cast<float>(state.range(0)), 0.5f));
  }
  level.world().physics().SyncTransforms();
  // Sweeping a degree a frame, as guards do, so that every cone builds every frame
  float turn = 0.0f;
  for (auto _ : state) {
    turn += 1.0f;
    for (FieldOfView* cone : cones) {
      cone->transform().parent()->SetEulerAngles({0.0f, turn * 7.0f, 0.0f});
      cone->LateUpdate();
    }
  }
}
BENCHMARK(BM_TwentyCones)->ArgName("radius")->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// One detection scan with 50 characters in range all round; peripheral vision gives each one a
// sight line, and the walls block some
void BM_FindVisibleTargets(benchmark::State& state) {
  Level level;
  std::mt19937 random(5);
  std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
  std::uniform_real_distribution<float> distance(1.0f, 14.0f);
  for (int i = 0; i < 50; ++i) {
    auto& crewmate = level.world().CreateGameObject("Crewmate");
    crewmate.SetLayer(static_cast<int>(Layer::ColliderPlayer));
    const float a = angle(random), d = distance(random);
    crewmate.transform().SetPosition({std::sin(a) * d, 0.0f, std::cos(a) * d});
    auto& capsule = crewmate.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.5f);
    capsule.SetCenter({0.0f, 0.75f, 0.0f});
    crewmate.AddComponent<BaseCharacter>();
  }
  FieldOfView& cone = level.Cone({0.0f, 0.0f, 0.0f}, 0.0f, 15.0f, 0.5f);
  cone.hasPeripheralVision = true;
  cone.viewRadiusPeripheralVision = 15.0f;
  level.world().physics().SyncTransforms();
  // Each enabling starts the scan routine, whose first scan runs at once
  for (auto _ : state) {
    cone.SetEnabled(false);
    cone.SetEnabled(true);
  }
  state.counters["sightings_per_scan"] =
      static_cast<double>(cone.GetComponentInParent<Counter>()->sightings) /
      static_cast<double>(state.iterations());
  state.counters["in_range"] = static_cast<double>(
      level.world()
          .physics()
          .OverlapSphere({0.0f, 0.1f, 0.0f}, 14.5f, LayerMask(Layer::ColliderPlayer))
          .size());
}
BENCHMARK(BM_FindVisibleTargets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
