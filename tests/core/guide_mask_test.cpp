// Tests for the tutorial guide mask: its mesh around the hole, the hole following its target and
// rebuilding only when it moves, taps let through only inside the hole, and content loading.
#include "core/tutorial/guide_mask.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/register_core_types.h"
#include "engine/base/log.h"
#include "engine/scene/template.h"
#include "engine/scene/template_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_image.h"
#include "tests/engine/ui/ui_fixture.h"

namespace Orvane::Core::Runtime::Tutorial {
namespace {

using engine::GameObject;
using engine::PointerPhase;
using engine::RectTransform;

// Checks the signs of the three edge cross products. A point is outside a triangle only when the
// signs are mixed, so either winding works and a point on an edge counts as covered. For that
// reason the tests probe points clear of the edges.
bool Covers(const UiMeshBuilder& mesh, glm::vec2 point) {
  auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  };
  for (const UiMeshBuilder::Triangle& triangle : mesh.triangles()) {
    glm::vec2 a = mesh.vertices()[triangle[0]].position;
    glm::vec2 b = mesh.vertices()[triangle[1]].position;
    glm::vec2 c = mesh.vertices()[triangle[2]].position;
    float d1 = cross(a, b, point), d2 = cross(b, c, point), d3 = cross(c, a, point);
    bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
    if (!(negative && positive)) return true;
  }
  return false;
}

// The canvas is 1080 x 1920 units on a 540 x 960 screen. The Play button covers canvas units
// 440..640 x 550..650, screen pixels 220..320 x 635..685, over a backdrop button that takes
// every other tap the mask lets through.
class GuideMaskTest : public engine::UiFixture {
 protected:
  GuideMaskTest() {
    GameObject& backdrop = Element("Backdrop", {540, 960}, {1080, 1920});
    AddButton(backdrop);
    play_ = Element("Play", {540, 600}, {200, 100}).GetComponent<RectTransform>();
    AddButton(play_->gameObject());

    // The mask is created after the buttons, so its triangles follow theirs in the draw list and
    // it gets first say on a tap.
    GameObject& mask = world_.CreateGameObject("Mask", &canvas_->transform());
    auto& stretched = mask.AddComponent<RectTransform>();
    // Anchors at 0 and 1 with a zero sizeDelta stretch the mask over the whole canvas. Its own
    // space then runs from -540 to 540 and from -960 to 960, which the expected hole and vertex
    // positions rely on.
    stretched.anchorMin = {0.0f, 0.0f};
    stretched.anchorMax = {1.0f, 1.0f};
    stretched.sizeDelta = {0.0f, 0.0f};
    mask_ = &mask.AddComponent<GuideMask>();
    mask_->color = {0.0f, 0.0f, 0.0f, 0.6f};
    area_ = &world_.CreateGameObject("Area", &mask.transform()).AddComponent<RectTransform>();
    mask_->_targetArea = area_;
  }

  void AddButton(GameObject& object) {
    object.AddComponent<engine::UIImage>();
    // The name is copied into the handler, so a click records which button took it without going
    // back to the object.
    object.AddComponent<engine::Button>().onClick.Add(
        this, 0, [this, name = object.name()] { clicks_.push_back(name); });
  }

  // What a press and release at a screen point clicked, if anything
  std::string Tap(glm::vec2 at) {
    // Clicks from an earlier tap must go first, or a tap that the mask catches would report the
    // previous button.
    clicks_.clear();
    events_.PointerDown({PointerPhase::Down, at});
    events_.PointerUp({PointerPhase::Up, at});
    return clicks_.empty() ? "" : clicks_.back();
  }

  // Draws a frame, which is when the UI system asks for the mesh
  void Frame() {
    // The order matters: the step lets the mask refresh its hole and mark itself dirty, and
    // building the draw list then rebuilds a dirty mesh. Tests that need to see the state in
    // between call the two separately.
    world_.Step(1.0f / 60);
    engine::BuildUiDrawList(world_);
  }

  // Canvas units are halved and y is flipped, because the screen counts down from the top: (540,
  // 600) becomes x = 270 and y = 960 - 300 = 660.
  static constexpr glm::vec2 kPlayCenter{270.0f, 660.0f};

  engine::EventSystem events_{world_};
  std::vector<std::string> clicks_;
  // These pointers do not own anything; the objects belong to the world.
  RectTransform* play_ = nullptr;
  GuideMask* mask_ = nullptr;
  RectTransform* area_ = nullptr;
};

TEST_F(GuideMaskTest, InitRegistersTheMaskAndTheMainCamera) {
  // The tagged camera has to exist before the second mask is added, since that mask is expected to
  // have found it without an explicit Init call.
  GameObject& eye = world_.CreateGameObject("Eye");
  eye.SetTag("MainCamera");
  auto& camera = eye.AddComponent<engine::Camera>();
  GameObject& other = world_.CreateGameObject("Second", &canvas_->transform());
  auto& second = other.AddComponent<GuideMask>();
  EXPECT_EQ(GuideMask::Self.get(), &second);
  EXPECT_EQ(second.camera.get(), &camera);

  // A mask registers itself when it is added, so the newest one holds Self until another mask's
  // Init takes it over.
  mask_->Init();
  EXPECT_EQ(GuideMask::Self.get(), mask_);
  world_.DestroyImmediate(&mask_->gameObject());
  // Destroying the registered mask leaves Self empty. It does not fall back to the second mask,
  // which is still alive.
  EXPECT_FALSE(GuideMask::Self);
}

TEST_F(GuideMaskTest, PlayLaysTheAreaOverTheTargetAndOpensTheHoleOverIt) {
  mask_->Close();
  EXPECT_FALSE(mask_->gameObject().activeSelf());
  mask_->Play(play_);
  EXPECT_TRUE(mask_->gameObject().activeSelf());
  // The mask tracks its own area laid over the button, not the button itself.
  EXPECT_EQ(mask_->target(), area_);
  EXPECT_EQ(area_->canvasRect(), play_->canvasRect());
  // In the mask's own space, which is centred on the canvas
  EXPECT_EQ(mask_->targetMin(), glm::vec2(-100.0f, -410.0f));
  // The canvas centre (540, 960) is subtracted from the button's rectangle: 440..640 becomes
  // -100..100 and 550..650 becomes -410..-310. No frame has run yet, so Play sets the hole at
  // once.
  EXPECT_EQ(mask_->targetMax(), glm::vec2(100.0f, -310.0f));
  EXPECT_TRUE(mask_->dirty());
}

TEST_F(GuideMaskTest, TheAreaCoincidesWithTargetsHoweverTheyArePlaced) {
  // Each target comes from a function, so it is created only when its turn comes.
  struct Case {
    const char* name;
    std::function<RectTransform&()> build;
  };
  const Case table[] = {
      {"anchored in a corner", [&]() -> RectTransform& { return *play_; }},
      {"stretched with a pivot at its upper left",
       [&]() -> RectTransform& {
         auto& rect = *Element("Bar", {0, 0}, {0, 0}).GetComponent<RectTransform>();
         // The anchors span 0.8 of the canvas width and 0.1 of its height, 864 x 192 units, and
         // sizeDelta changes that to 824 x 202. Copying sizeDelta as if it were a plain size would
         // give a negative width.
         rect.anchorMin = {0.1f, 0.8f};
         rect.anchorMax = {0.9f, 0.9f};
         rect.pivot = {0.0f, 1.0f};
         rect.anchoredPosition = {20.0f, -15.0f};
         rect.sizeDelta = {-40.0f, 10.0f};
         return rect;
       }},
      {"under a scaled and moved parent",
       [&]() -> RectTransform& {
         GameObject& panel = Element("Panel", {300, 1400}, {400, 400});
         // The Icon's 80 x 60 units come out as 40 x 120 under this scale. The Area hangs under
         // the mask, outside the panel, so it has to make up for a scale that its own parent does
         // not have.
         panel.transform().SetLocalScale({0.5f, 2.0f, 1.0f});
         return *Element("Icon", {100, 50}, {80, 60}, &panel.transform())
                     .GetComponent<RectTransform>();
       }},
  };
  for (const Case& entry : table) {
    SCOPED_TRACE(entry.name);
    RectTransform& target = entry.build();
    // The same mask and Area serve all the cases without a Close between them, so anchors or a
    // pivot left over from the previous target would show up here.
    mask_->Play(&target);
    EXPECT_EQ(area_->anchorMin, target.anchorMin);
    EXPECT_EQ(area_->anchorMax, target.anchorMax);
    EXPECT_EQ(area_->pivot, target.pivot);
    // Anchors and pivot are compared exactly, but the rectangles need a tolerance because they are
    // computed in floating point.
    engine::Rect want = target.canvasRect(), got = area_->canvasRect();
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
    // The hole is the same rectangle in the mask's space, whose origin is the canvas centre
    EXPECT_NEAR(mask_->targetMin().x, want.x - 540.0f, 1e-3f);
    EXPECT_NEAR(mask_->targetMax().y, want.y + want.height - 960.0f, 1e-3f);
  }
}

TEST_F(GuideMaskTest, TheMeshSurroundsTheHoleWithEightVerticesAndEightTriangles) {
  mask_->Play(play_);
  UiMeshBuilder mesh;
  // This stray vertex is there to be thrown away: the count of exactly 8 below holds only if
  // OnPopulateMesh clears the builder first.
  mesh.AddVert({1, 1}, {1, 1, 1, 1}, {1, 1});
  mask_->OnPopulateMesh(mesh);

  // Outer and inner corners are mixed: 0, 3, 5 and 7 are the mask's corners, while 1, 2, 4 and 6
  // are the hole's. The index triples below depend on this order.
  const glm::vec2 positions[8] = {{-540, -960}, {-100, -410}, {100, -410},  {540, -960},
                                  {100, -310},  {540, 960},   {-100, -310}, {-540, 960}};
  ASSERT_EQ(mesh.vertices().size(), 8u);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(mesh.vertices()[i], (UiMeshVertex{positions[i], mask_->color, {0.0f, 0.0f}}));
  }
  // Each pair of triangles fills one band around the hole, in the order bottom, right, top, left.
  const std::vector<UiMeshBuilder::Triangle> triangles = {
      {0, 1, 2}, {2, 3, 0}, {3, 2, 4}, {4, 5, 3}, {6, 7, 5}, {5, 4, 6}, {7, 6, 1}, {1, 0, 7}};
  EXPECT_EQ(mesh.triangles(), triangles);

  // Every band is covered and the hole is not
  EXPECT_FALSE(Covers(mesh, {0, -360}));
  // One point lies in each band, and (99, -411) sits a single unit below the hole's lower edge,
  // close to its corner.
  for (glm::vec2 band : {glm::vec2(0, -700), glm::vec2(300, -360), glm::vec2(0, 500),
                         glm::vec2(-300, -360), glm::vec2(99, -411)}) {
    EXPECT_TRUE(Covers(mesh, band)) << band.x << ", " << band.y;
  }
}

TEST_F(GuideMaskTest, TheUiDrawsTheTrianglesInOrderInScreenPixels) {
  mask_->Play(play_);
  std::vector<engine::UiBatch> batches = engine::BuildUiDrawList(world_);
  ASSERT_EQ(batches.size(), 1u);
  // Two quads of the buttons' images, then three vertices per triangle of the mask
  const std::vector<engine::UiVertex>& vertices = batches[0].vertices;
  // Two images of two triangles give 12 vertices, and the mask's 8 triangles give 24, because
  // shared corners are repeated for each triangle.
  ASSERT_EQ(vertices.size(), 12u + 24u);
  const engine::UiVertex* mask = &vertices[12];
  EXPECT_EQ(mask[0].position, glm::vec2(0, 960));
  // Mesh vertex 1 at (-100, -410) is canvas point (440, 550), which lands on pixel x = 220 and y =
  // 960 - 275 = 685.
  EXPECT_EQ(mask[1].position, glm::vec2(220, 685));
  EXPECT_EQ(mask[2].position, glm::vec2(320, 685));
  // The last triangle is (1, 0, 7)
  EXPECT_EQ(mask[21].position, glm::vec2(220, 685));
  // Entry 23 is the third corner of the eighth triangle, mesh vertex 7. It is the mask's
  // upper-left corner, and so the screen origin.
  EXPECT_EQ(mask[23].position, glm::vec2(0, 0));
  EXPECT_EQ(mask[23].color, mask_->color);
}

TEST_F(GuideMaskTest, WithoutAnOpenHoleTheWholeRectangleIsCoveredAndEveryTapIsCaught) {
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  const Case table[] = {
      {"no target", [&] { mask_->Play(nullptr); }},
      {"inactive target",
       [&] {
         mask_->Play(play_);
         play_->gameObject().SetActive(false);
       }},
      {"inactive target area",
       [&] {
         mask_->Play(play_);
         area_->gameObject().SetActive(false);
       }},
      {"no target area authored",
       [&] {
         mask_->_targetArea = nullptr;
         engine::LogCapture log;
         mask_->Play(play_);
         EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no target area"));
       }},
      {"destroyed target",
       [&] {
         // This target lies exactly where Play does, so a hole left open after its destruction
         // would let the tap below reach Play.
         GameObject& doomed = Element("Doomed", {540, 600}, {200, 100});
         mask_->Play(doomed.GetComponent<RectTransform>());
         world_.DestroyImmediate(&doomed);
       }},
  };
  for (const Case& entry : table) {
    SCOPED_TRACE(entry.name);
    mask_->Play(play_);
    Frame();
    // The hole must be open before the case acts, or the zero checks below could pass without
    // anything having closed it.
    ASSERT_NE(mask_->targetMax(), glm::vec2(0.0f));
    entry.act();
    Frame();
    // A closed hole is a single point at the mask's origin. The four inner vertices meet there and
    // the bands close up, so the former hole's centre falls inside a triangle.
    EXPECT_EQ(mask_->targetMin(), glm::vec2(0.0f));
    EXPECT_EQ(mask_->targetMax(), glm::vec2(0.0f));
    EXPECT_TRUE(Covers(mask_->mesh(), {0, -360}));
    // True means that the mask itself takes the tap, so nothing below it is clicked.
    EXPECT_TRUE(mask_->IsRaycastLocationValid(kPlayCenter));
    EXPECT_EQ(Tap(kPlayCenter), "");
    EXPECT_EQ(Tap({10, 10}), "");

    // The cases share these objects, so whatever one switched off or cleared is put back before
    // the next calls Play.
    play_->gameObject().SetActive(true);
    area_->gameObject().SetActive(true);
    mask_->_targetArea = area_;
  }
}

TEST_F(GuideMaskTest, PlayWithoutATargetParksTheAreaOffScreen) {
  mask_->Play(play_);
  mask_->Play(nullptr);
  // The Area is still assigned to the mask, but without a target it no longer counts as one.
  EXPECT_EQ(mask_->target(), nullptr);
  EXPECT_EQ(area_->anchoredPosition, glm::vec2(1000.0f, 1000.0f));
  // The hole closes at the next refresh, after the frame's updates
  EXPECT_EQ(mask_->targetMax(), glm::vec2(100.0f, -310.0f));
  world_.Step(1.0f / 60);
  EXPECT_EQ(mask_->targetMax(), glm::vec2(0.0f));
}

TEST_F(GuideMaskTest, TheHoleFollowsAMovingTargetAndTheMeshIsRebuiltOnlyWhenItMoves) {
  mask_->Play(play_);
  Frame();
  // Only differences from this count are checked, so the test does not depend on how many rebuilds
  // opening the hole took.
  const int built = mask_->rebuildCount();
  EXPECT_FALSE(mask_->dirty());

  Frame();
  Frame();
  EXPECT_EQ(mask_->rebuildCount(), built);

  // The target moves without a new call to Play, so the step alone has to notice it. The hole
  // shifts by the same amount: -100 + 50 = -50 and -410 + 30 = -380.
  play_->anchoredPosition += glm::vec2(50.0f, 30.0f);
  world_.Step(1.0f / 60);
  EXPECT_EQ(mask_->targetMin(), glm::vec2(-50.0f, -380.0f));
  EXPECT_EQ(mask_->targetMax(), glm::vec2(150.0f, -280.0f));
  EXPECT_TRUE(mask_->dirty());
  // Only the draw list is built here, which shows that the step marks the mesh dirty and that
  // drawing rebuilds it, once.
  engine::BuildUiDrawList(world_);
  EXPECT_EQ(mask_->rebuildCount(), built + 1);
  EXPECT_EQ(mask_->mesh().vertices()[1].position, glm::vec2(-50.0f, -380.0f));
  Frame();
  EXPECT_EQ(mask_->rebuildCount(), built + 1);

  // The taps follow too: 25 pixels right and 15 up
  EXPECT_EQ(Tap(kPlayCenter + glm::vec2(25.0f, -15.0f)), "Play");
  // Pixel (240, 660) was inside the old hole, 220..320, but lies left of the new one, which starts
  // at 245.
  EXPECT_EQ(Tap(kPlayCenter - glm::vec2(30.0f, 0.0f)), "");
}

TEST_F(GuideMaskTest, ANewColourOrSizeRebuildsTheMeshToo) {
  mask_->Play(play_);
  Frame();
  const int built = mask_->rebuildCount();
  // The hole stays where it is, so the rebuild can only come from the colour.
  mask_->color = {1.0f, 0.0f, 0.0f, 0.5f};
  Frame();
  EXPECT_EQ(mask_->rebuildCount(), built + 1);
  EXPECT_EQ(mask_->mesh().vertices()[0].color, mask_->color);
  // The mask shrinks from 1080 to 1000 units around its centre, so its left edge moves from -540
  // to -500.
  mask_->GetComponent<RectTransform>()->sizeDelta = {-80.0f, 0.0f};
  Frame();
  EXPECT_EQ(mask_->rebuildCount(), built + 2);
  EXPECT_EQ(mask_->mesh().vertices()[0].position, glm::vec2(-500.0f, -960.0f));
}

TEST_F(GuideMaskTest, OnlyTapsInsideTheTargetAreaPassThrough) {
  mask_->Play(play_);
  Frame();
  struct Case {
    const char* name;
    glm::vec2 at;
    const char* clicked;
  };
  // The corner pixels belong to the hole, and one pixel further out on any side is caught.
  const Case table[] = {
      {"centre", kPlayCenter, "Play"},
      {"lower-left corner", {220, 685}, "Play"},
      {"upper-right corner", {320, 635}, "Play"},
      {"a pixel left", {219, 660}, ""},
      {"a pixel right", {321, 660}, ""},
      {"a pixel above", {270, 634}, ""},
      {"a pixel below", {270, 686}, ""},
      {"far away", {500, 100}, ""},
  };
  for (const Case& entry : table) {
    SCOPED_TRACE(entry.name);
    // An empty expected name means that the mask claims the point, so the raycast answer is the
    // opposite of a click on Play.
    EXPECT_EQ(mask_->IsRaycastLocationValid(entry.at), *entry.clicked == '\0');
    EXPECT_EQ(Tap(entry.at), entry.clicked);
  }

  // Closed, the mask lets everything through to what is below
  mask_->Close();
  // The same point was caught in the table above while the mask was open.
  EXPECT_EQ(Tap({500, 100}), "Backdrop");
}

TEST(GuideMaskContentTest, ContentNamesTheMaskAndItsTargetArea) {
  engine::World world;
  RegisterCoreTypes(world.types());
  // The content refers to the target area by object name, and that object is a child built from
  // the same template.
  nlohmann::json roots = nlohmann::json::parse(R"([{
    "name": "Mask",
    "components": [{"type": "GuideMask", "color": [0, 0, 0, 0.5], "_targetArea": "Area"}],
    "children": [{"name": "Area", "components": [{"type": "RectTransform"}]}]
  }])");
  engine::Template source("Mask.json", roots, false);
  // Capturing starts before the build, so anything logged while the types and the reference are
  // resolved would fail the last check.
  engine::LogCapture log;
  std::vector<GameObject*> built = engine::TemplateBuilder(world).Build(source, nullptr);
  ASSERT_EQ(built.size(), 1u);
  auto* mask = built[0]->GetComponent<GuideMask>();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->color, glm::vec4(0.0f, 0.0f, 0.0f, 0.5f));
  ASSERT_TRUE(mask->_targetArea);
  EXPECT_EQ(mask->_targetArea->gameObject().name(), "Area");
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace Orvane::Core::Runtime::Tutorial
