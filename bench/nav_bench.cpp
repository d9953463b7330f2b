// Navigation costs: building the nav mesh of each shipped level and of a crowded 60 × 60 room,
// the largest level's at other cell sizes, and one path query across each; beside them, what
// loading that level costs otherwise.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "composition/register_game.h"
#include "engine/base/log.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/template.h"
#include "engine/world.h"

namespace {

constexpr float kRoom = 60.0f;
// By floor area: 16 × 50
constexpr int kLargestLevel = 3;

struct Bench {
  std::unique_ptr<engine::World> world;
  engine::NavMeshSurface* surface = nullptr;
};

// A shipped level placed in an otherwise empty world; its components wake but no game runs
Bench ShippedLevel(const std::string& name) {
  engine::Log::SetConsoleEnabled(false);
  Bench bench{std::make_unique<engine::World>(engine::WorldSettings{CREW_ESCAPE_CONTENT_DIR, {}})};
  RegisterGame(*bench.world);
  auto* level = bench.world->Instantiate(*bench.world->resources().Load<engine::Template>(name));
  bench.surface = &level->AddComponent<engine::NavMeshSurface>();
  return bench;
}

// The room with 300 wall segments inside it, as the physics benchmark has it
Bench CrowdedRoom() {
  Bench bench{std::make_unique<engine::World>()};
  engine::World& world = *bench.world;
  auto& root = world.CreateGameObject("Room");
  auto wall = [&](glm::vec3 center, glm::vec3 size) {
    auto& box =
        world.CreateGameObject("wall", &root.transform()).AddComponent<engine::BoxCollider>();
    box.transform().SetPosition(center);
    box.SetSize(size);
  };
  wall({kRoom / 2, 1.5f, 0}, {1, 3, kRoom});
  wall({-kRoom / 2, 1.5f, 0}, {1, 3, kRoom});
  wall({0, 1.5f, kRoom / 2}, {kRoom, 3, 1});
  wall({0, 1.5f, -kRoom / 2}, {kRoom, 3, 1});
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-kRoom / 2 + 3, kRoom / 2 - 3);
  std::uniform_real_distribution<float> length(2.0f, 6.0f);
  for (int i = 0; i < 300; ++i) {
    const float l = length(random);
    wall({place(random), 1.5f, place(random)},
         i % 2 ? glm::vec3(l, 3.0f, 0.5f) : glm::vec3(0.5f, 3.0f, l));
  }
  bench.surface = &root.AddComponent<engine::NavMeshSurface>();
  return bench;
}

Bench Make(int which) {
  return which == 0 ? CrowdedRoom() : ShippedLevel("Level" + std::to_string(which));
}
std::string Label(int which) {
  return which == 0 ? "crowded room" : "Level" + std::to_string(which);
}

void BM_NavMeshBuild(benchmark::State& state) {
  Bench bench = Make(static_cast<int>(state.range(0)));
  for (auto _ : state) bench.surface->Build();
  if (!bench.surface->navMesh())
    state.SkipWithError("no nav mesh");
  else
    state.SetLabel(Label(static_cast<int>(state.range(0))) + ", " +
                   std::to_string(bench.surface->navMesh()->polygonCount()) + " polygons");
}
BENCHMARK(BM_NavMeshBuild)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The largest shipped level at cell sizes of 0.1 to 0.3 units: what a coarser mesh saves
void BM_NavMeshBuildCellSize(benchmark::State& state) {
  Bench bench = Make(kLargestLevel);
  bench.surface->settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
  for (auto _ : state) bench.surface->Build();
  if (!bench.surface->navMesh()) state.SkipWithError("no nav mesh");
}
BENCHMARK(BM_NavMeshBuildCellSize)->DenseRange(10, 30, 5)->Unit(benchmark::kMillisecond);

// What loading the largest shipped level costs without its nav mesh, to set the build against
void BM_LevelInstantiate(benchmark::State& state) {
  Bench bench = Make(kLargestLevel);
  const auto* level =
      bench.world->resources().Load<engine::Template>("Level" + std::to_string(kLargestLevel));
  for (auto _ : state) bench.world->DestroyImmediate(bench.world->Instantiate(*level));
}
BENCHMARK(BM_LevelInstantiate)->Unit(benchmark::kMillisecond);

// Between random walkable points of the whole mesh
void BM_PathQuery(benchmark::State& state) {
  Bench bench = Make(static_cast<int>(state.range(0)));
  const engine::NavMesh* mesh = bench.surface->navMesh();
  if (!mesh) {
    state.SkipWithError("no nav mesh");
    return;
  }
  std::mt19937 random(3);
  std::uniform_real_distribution<float> place(-kRoom / 2, kRoom / 2);
  std::vector<glm::vec3> points;
  while (points.size() < 256) {
    if (auto point = mesh->NearestPoint({place(random), 0.0f, place(random)})) {
      points.push_back(*point);
    }
  }
  size_t i = 0;
  size_t corners = 0;
  for (auto _ : state) {
    const engine::NavPath path = mesh->FindPath(points[i % 256], points[(i * 7 + 1) % 256]);
    corners += path.corners.size();
    ++i;
  }
  benchmark::DoNotOptimize(corners);
  state.SetLabel(Label(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PathQuery)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
