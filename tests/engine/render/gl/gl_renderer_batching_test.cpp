// The GL renderer's economies, in a real window (on Xvfb when there is no display): identical
// meshes drawn as one instanced draw look exactly as when each is drawn on its own, the shadow
// map is drawn again only when a caster moved, casters whose shadow the camera cannot see are
// left out, and a mesh that changes every frame is drawn as it now is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/image.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"
#include "support/virtual_display.h"

namespace engine {
namespace {

class GlRendererBatchingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { display_ = test_support::VirtualDisplay::Open(whyNot_); }
  static void TearDownTestSuite() { display_.reset(); }

  void SetUp() override {
    if (!display_) GTEST_SKIP() << "Skipping the windowed renderer test: " << whyNot_;
    folder_ = std::filesystem::temp_directory_path() /
              ("crew-escape-batching-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    ASSERT_TRUE(window_.Open({}));
    renderer_ = std::make_unique<GlRenderer>(window_);
    ASSERT_TRUE(renderer_->ok());
    NewWorld();
  }

  void TearDown() override {
    if (world_) world_->SetRenderer(nullptr);
    renderer_.reset();
    std::filesystem::remove_all(folder_);
  }

  void NewWorld() {
    if (world_) world_->SetRenderer(nullptr);
    world_ = std::make_unique<World>(WorldSettings{folder_, {}});
    world_->SetRenderer(renderer_.get());
  }

  Material* MakeMaterial(const std::string& name, glm::vec4 color) {
    auto material = std::make_unique<Material>();
    material->SetName(name);
    material->color = color;
    world_->resources().Add(std::move(material));
    return world_->resources().Load<Material>(name);
  }

  // A mesh asset of its own with the box's triangles, so that nothing shares it
  Mesh* OwnBox(int index) {
    auto mesh = Mesh::CreatePrimitive(PrimitiveType::Box);
    mesh->SetName("OwnBox" + std::to_string(index));
    world_->resources().Add(std::move(mesh));
    return world_->resources().Load<Mesh>("OwnBox" + std::to_string(index));
  }

  GameObject& AddShape(Mesh* mesh, glm::vec3 position, Material* material) {
    GameObject& object = world_->CreateGameObject("Shape");
    object.transform().SetPosition(position);
    object.AddComponent<MeshFilter>().sharedMesh = mesh;
    object.AddComponent<MeshRenderer>().materials = {material};
    return object;
  }

  Mesh* Primitive(PrimitiveType type) {
    return world_->resources().Load<Mesh>(Mesh::PrimitiveName(type));
  }

  Camera& AddCamera(glm::vec3 position = {0.0f, 6.0f, -8.0f}) {
    GameObject& object = world_->CreateGameObject("Camera");
    object.transform().SetPosition(position);
    object.transform().LookAt(glm::vec3(0.0f));
    Camera& camera = object.AddComponent<Camera>();
    camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    return camera;
  }

  void AddSun(glm::vec3 towards) {
    GameObject& sun = world_->CreateGameObject("Sun");
    sun.transform().LookAt(towards);
    sun.AddComponent<Light>().shadowStrength = 1.0f;
  }

  // A floor, a sun, and a 3 x 3 grid of boxes in two colours, all boxes sharing the box mesh
  // or each with a copy of its own
  void BuildGrid(bool shareMesh) {
    AddCamera();
    AddSun({1.0f, -1.0f, 0.5f});
    AddShape(Primitive(PrimitiveType::Plane), glm::vec3(0.0f),
             MakeMaterial("Floor", glm::vec4(0.7f)));
    Material* red = MakeMaterial("Red", {0.9f, 0.1f, 0.1f, 1.0f});
    Material* blue = MakeMaterial("Blue", {0.1f, 0.2f, 0.9f, 1.0f});
    for (int i = 0; i < 9; ++i) {
      Mesh* mesh = shareMesh ? Primitive(PrimitiveType::Box) : OwnBox(i);
      AddShape(mesh, {(i % 3) * 2.0f - 2.0f, 0.5f, (i / 3) * 2.0f - 2.0f}, i % 2 ? red : blue);
    }
  }

  Image Shoot() {
    world_->Step(1.0f / 60.0f);
    std::filesystem::path file = folder_ / "shot.png";
    EXPECT_TRUE(renderer_->SaveScreenshot(file));
    auto image = Image::Load(file);
    EXPECT_TRUE(image.has_value());
    return image.value_or(Image{});
  }

  static size_t DifferingPixels(const Image& a, const Image& b) {
    if (a.pixels.size() != b.pixels.size()) return a.pixels.size() / 4 + 1;
    size_t count = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
      if (a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] ||
          a.pixels[i + 2] != b.pixels[i + 2]) {
        ++count;
      }
    }
    return count;
  }

  static inline std::unique_ptr<test_support::VirtualDisplay> display_;
  static inline std::string whyNot_;
  std::filesystem::path folder_;
  Window window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<World> world_;
};

TEST_F(GlRendererBatchingTest, SharedMeshesDrawAsOneInstancedDrawThatLooksTheSame) {
  BuildGrid(false);
  const Image separate = Shoot();
  const RenderStats separateStats = renderer_->LastFrameStats();
  NewWorld();
  BuildGrid(true);
  const Image batched = Shoot();
  const RenderStats batchedStats = renderer_->LastFrameStats();

  EXPECT_EQ(DifferingPixels(separate, batched), 0u);
  // Floor and boxes, in the shadow pass and the view: each box its own draw, or all in one
  EXPECT_EQ(separateStats.drawCalls, 2 * (1 + 9));
  EXPECT_EQ(batchedStats.drawCalls, 2 * (1 + 1));
  EXPECT_EQ(batchedStats.triangles, separateStats.triangles);
  EXPECT_LT(batchedStats.stateChanges(), separateStats.stateChanges());
}

TEST_F(GlRendererBatchingTest, TheShadowMapIsDrawnAgainOnlyWhenACasterMoves) {
  BuildGrid(true);
  GameObject& mover = AddShape(Primitive(PrimitiveType::Sphere), {0.0f, 1.5f, 0.0f},
                               MakeMaterial("Green", {0.1f, 0.8f, 0.2f, 1.0f}));
  Shoot();
  const long long withShadows = renderer_->LastFrameStats().drawCalls;
  Shoot();
  const long long still = renderer_->LastFrameStats().drawCalls;
  EXPECT_EQ(still, withShadows - 3) << "floor, boxes and sphere are not drawn into the map again";

  mover.transform().SetPosition({1.0f, 1.5f, 1.0f});
  const Image moved = Shoot();
  EXPECT_EQ(renderer_->LastFrameStats().drawCalls, withShadows);
  // What a fresh renderer draws of the scene as it now stands
  NewWorld();
  BuildGrid(true);
  AddShape(Primitive(PrimitiveType::Sphere), {1.0f, 1.5f, 1.0f},
           MakeMaterial("Green", {0.1f, 0.8f, 0.2f, 1.0f}));
  EXPECT_EQ(DifferingPixels(moved, Shoot()), 0u);
}

TEST_F(GlRendererBatchingTest, CastersLeaveTheShadowPassOnlyWhenTheirShadowIsOutOfView) {
  Camera& camera = AddCamera({0.0f, 8.0f, -4.0f});
  // Low from the right: shadows fall far to the left
  AddSun({-2.0f, -1.0f, 0.0f});
  AddShape(Primitive(PrimitiveType::Plane), glm::vec3(0.0f),
           MakeMaterial("Floor", glm::vec4(0.7f)));
  // A tall pillar past the right edge of the view, whose shadow reaches into it
  const glm::vec3 pillar{6.0f, 3.0f, 0.0f};
  GameObject& inReach =
      AddShape(Primitive(PrimitiveType::Box), pillar, MakeMaterial("Grey", glm::vec4(0.5f)));
  inReach.transform().SetLocalScale({1.0f, 6.0f, 1.0f});
  const glm::vec2 size = camera.pixelSize();
  ASSERT_GT(camera.WorldToScreenPoint(pillar - glm::vec3(0.6f, 3.0f, 0.0f)).x, size.x);
  // A box far behind the camera, whose shadow falls nowhere near the view
  AddShape(Primitive(PrimitiveType::Box), {-30.0f, 0.5f, -40.0f},
           MakeMaterial("Far", glm::vec4(0.5f)));

  const glm::vec3 shadowed{1.5f, 0.0f, 0.0f};
  const glm::vec2 point = camera.WorldToScreenPoint(shadowed);
  ASSERT_LT(point.x, size.x);
  const Image shot = Shoot();
  const RenderStats stats = renderer_->LastFrameStats();
  // Shadow pass: the pillar (the floor casts too, in its own draw); view: the floor
  EXPECT_EQ(stats.drawCalls, 3);
  const auto at = [&shot](glm::vec2 p) {
    return shot.pixels[(static_cast<size_t>(p.y) * shot.width + static_cast<size_t>(p.x)) * 4 + 1];
  };
  const glm::vec2 lit = camera.WorldToScreenPoint({1.5f, 0.0f, 3.0f});
  EXPECT_LT(at(point), at(lit) * 0.8) << "the pillar's shadow reaches into the view";
}

TEST_F(GlRendererBatchingTest, AMeshChangedEveryFrameIsDrawnAsItNowIs) {
  Camera& camera = AddCamera({0.0f, 10.0f, -0.01f});
  auto owned = std::make_unique<Mesh>();
  owned->SetName("Fan");
  world_->resources().Add(std::move(owned));
  Mesh* fan = world_->resources().Load<Mesh>("Fan");
  Material* white = MakeMaterial("White", glm::vec4(1.0f));
  white->lit = false;
  AddShape(fan, glm::vec3(0.0f), white);
  // Squares of growing and shrinking size flat on the ground, one per frame; the big one comes
  // with many more vertices and triangles (all at one corner), so its buffers must grow
  for (float half : {0.5f, 3.0f, 1.0f}) {
    std::vector<glm::vec3> vertices = {
        {-half, 0.0f, -half}, {-half, 0.0f, half}, {half, 0.0f, half}, {half, 0.0f, -half}};
    std::vector<uint32_t> triangles = {0, 1, 2, 0, 2, 3};
    for (int extra = half > 2.0f ? 300 : 0; extra > 0; --extra) {
      vertices.push_back(vertices.front());
      triangles.insert(triangles.end(), {0, 0, static_cast<uint32_t>(vertices.size() - 1)});
    }
    fan->SetVertices(std::move(vertices));
    fan->SetTriangles(std::move(triangles));
    const Image shot = Shoot();
    const auto at = [&shot](glm::vec2 p) {
      return shot.pixels[(static_cast<size_t>(p.y) * shot.width + static_cast<size_t>(p.x)) * 4];
    };
    EXPECT_EQ(at(camera.WorldToScreenPoint({0.0f, 0.0f, 0.0f})), 255) << half;
    EXPECT_EQ(at(camera.WorldToScreenPoint({2.0f, 0.0f, 0.0f})), half > 2.0f ? 255 : 0) << half;
  }
}

}  // namespace
}  // namespace engine
