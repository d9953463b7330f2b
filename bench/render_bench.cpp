// The GL renderer drawing a crowd scene in a 540x960 window (Xvfb when there is no display):
// 100 crewmate-like figures of a few primitives each, walls on a floor, a sun with shadows and
// a fan mesh rebuilt every frame as a view cone is. Reports the time per drawn frame with the
// swap, the renderer's draw calls, state changes and triangles, and the heap allocations per
// frame once the renderer is warm (0 is the goal: a steady frame allocates nothing).
//
// A frame is a world step, which brings the moved transforms up to date and draws. Run under
// the software rasteriser as docs/performance.md says; the figures of one run compare
// with each other only.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "engine/base/log.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"
#include "support/allocation_counter.h"

namespace {

using namespace engine;

Material* AddMaterial(World& world, const std::string& name, glm::vec4 color) {
  auto material = std::make_unique<Material>();
  material->SetName(name);
  material->color = color;
  world.resources().Add(std::move(material));
  return world.resources().Load<Material>(name);
}

GameObject& AddShape(World& world, PrimitiveType type, glm::vec3 position, glm::vec3 scale,
                     Material* material, Transform* parent = nullptr) {
  GameObject& object = world.CreateGameObject(std::string(Mesh::PrimitiveName(type)));
  if (parent) object.transform().SetParent(parent, false);
  object.transform().SetLocalPosition(position);
  object.transform().SetLocalScale(scale);
  object.AddComponent<MeshFilter>().sharedMesh =
      world.resources().Load<Mesh>(Mesh::PrimitiveName(type));
  object.AddComponent<MeshRenderer>().materials = {material};
  return object;
}

// A fan of `rays` triangles around the origin, turned by `angle` degrees
void BuildFan(Mesh& mesh, int rays, float angle) {
  std::vector<glm::vec3> vertices{glm::vec3(0.0f)};
  std::vector<uint32_t> triangles;
  for (int i = 0; i <= rays; ++i) {
    const float a = glm::radians(angle - 45.0f + 90.0f * static_cast<float>(i) / rays);
    vertices.push_back({4.0f * std::sin(a), 0.02f, 4.0f * std::cos(a)});
    if (i > 0)
      triangles.insert(triangles.end(),
                       {0, static_cast<uint32_t>(i), static_cast<uint32_t>(i + 1)});
  }
  mesh.SetVertices(std::move(vertices));
  mesh.SetTriangles(std::move(triangles));
}

void BM_CrowdSceneFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no DISPLAY: run under Xvfb, see docs/performance.md");
    return;
  }
  Log::SetConsoleEnabled(false);
  World world;
  Window window;
  if (!window.Open({})) {
    state.SkipWithError("no window could be opened");
    return;
  }
  GlRenderer renderer(window);
  if (!renderer.ok()) {
    state.SkipWithError("the GL renderer did not start");
    return;
  }
  world.SetRenderer(&renderer);
  Mesh* fan = nullptr;
  Transform* lead = nullptr;
  {
    World::BuildScope scope(world);
    GameObject& eye = world.CreateGameObject("Camera");
    eye.transform().SetPosition({0.0f, 14.0f, -16.0f});
    eye.transform().LookAt({0.0f, 0.0f, -4.0f});
    eye.AddComponent<Camera>();
    GameObject& sun = world.CreateGameObject("Sun");
    sun.transform().LookAt({0.4f, -1.0f, 0.6f});
    sun.AddComponent<Light>().shadowStrength = 0.6f;
    AddShape(world, PrimitiveType::Plane, glm::vec3(0.0f), {3.0f, 1.0f, 5.0f},
             AddMaterial(world, "Floor", glm::vec4(0.7f)));
    Material* wall = AddMaterial(world, "Wall", {0.5f, 0.5f, 0.6f, 1.0f});
    for (float x : {-12.0f, 12.0f}) {
      AddShape(world, PrimitiveType::Box, {x, 0.6f, 0.0f}, {1.0f, 1.2f, 50.0f}, wall);
    }
    Material* visor = AddMaterial(world, "Visor", {0.6f, 0.9f, 1.0f, 1.0f});
    for (int i = 0; i < 100; ++i) {
      Material* body = AddMaterial(world, "Body" + std::to_string(i % 9),
                                   {0.2f + 0.08f * (i % 9), 0.3f, 0.9f - 0.08f * (i % 9), 1.0f});
      GameObject& crewmate = world.CreateGameObject("Crewmate");
      crewmate.transform().SetPosition({(i % 10) * 1.6f - 7.2f, 0.0f, (i / 10) * 1.6f - 14.0f});
      Transform* root = &crewmate.transform();
      if (i == 55) lead = root;
      AddShape(world, PrimitiveType::Capsule, {0.0f, 0.75f, 0.0f}, {0.7f, 0.5f, 0.7f}, body, root);
      AddShape(world, PrimitiveType::Sphere, {0.0f, 1.0f, 0.3f}, {0.5f, 0.3f, 0.2f}, visor, root);
      AddShape(world, PrimitiveType::Box, {0.0f, 0.8f, -0.35f}, {0.4f, 0.5f, 0.2f}, body, root);
      for (float side : {-0.17f, 0.17f}) {
        AddShape(world, PrimitiveType::Cylinder, {side, 0.2f, 0.0f}, {0.25f, 0.2f, 0.25f}, body,
                 root);
      }
    }
    auto owned = std::make_unique<Mesh>();
    owned->SetName("Cone");
    world.resources().Add(std::move(owned));
    fan = world.resources().Load<Mesh>("Cone");
    GameObject& cone = world.CreateGameObject("Cone");
    cone.transform().SetPosition({0.0f, 0.0f, 4.0f});
    cone.AddComponent<MeshFilter>().sharedMesh = fan;
    Material* light = AddMaterial(world, "ConeLight", {1.0f, 0.9f, 0.4f, 0.4f});
    light->transparent = true;
    light->lit = false;
    auto& coneRenderer = cone.AddComponent<MeshRenderer>();
    coneRenderer.materials = {light};
    coneRenderer.castShadows = false;
  }
  float angle = 0.0f;
  // The cone sweeps, its mesh changing every frame, and a crewmate in view turns, so that the
  // shadow map is drawn every frame
  auto move = [&] {
    BuildFan(*fan, 90, angle += 1.0f);
    lead->SetRotation(glm::quat(glm::vec3(0.0f, glm::radians(angle), 0.0f)));
  };
  for (int i = 0; i < 30; ++i) {
    move();
    world.Step(1.0f / 60.0f);
    window.Present();
  }
  size_t allocations = 0;
  long long frames = 0;
  RenderStats stats;
  for (auto _ : state) {
    state.PauseTiming();
    move();
    const size_t before = bench::Allocations();
    state.ResumeTiming();
    world.Step(1.0f / 60.0f);
    window.Present();
    state.PauseTiming();
    allocations += bench::Allocations() - before;
    ++frames;
    stats = renderer.LastFrameStats();
    state.ResumeTiming();
  }
  state.counters["allocations/frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max(1ll, frames));
  state.counters["draw calls"] = static_cast<double>(stats.drawCalls);
  state.counters["state changes"] = static_cast<double>(stats.stateChanges());
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  world.SetRenderer(nullptr);
  Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_CrowdSceneFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
