// Tests for what the UI gives the renderer, without GL: batches in drawing order by texture,
// control tints and group fades in the colours, screen pixel positions, nine-slice geometry and
// the joystick overlay, drop shadows and particles on the canvas.
#include "engine/ui/ui_draw_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/render/image.h"
#include "engine/render/null_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_particle_renderer.h"
#include "engine/ui/ui_shadow.h"
#include "engine/ui/virtual_joystick.h"
#include "engine/world.h"

namespace engine {
namespace {

class UiDrawListTest : public ::testing::Test {
 protected:
  UiDrawListTest() {
    folder_ =
        std::filesystem::temp_directory_path() / ("crew-escape-ui-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    Image frame{8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)};
    EXPECT_TRUE(frame.SavePng(folder_ / "Frame.png"));
    world_ = std::make_unique<World>(WorldSettings{folder_, {}});
    world_->SetRenderer(&screen_);
    GameObject& root = world_->CreateGameObject("Canvas");
    root.AddComponent<Canvas>();
    root.AddComponent<CanvasScaler>();
    canvas_ = &root.transform();
  }
  ~UiDrawListTest() override { std::filesystem::remove_all(folder_); }

  // Lower-left corner and size in canvas units (one unit is half a pixel)
  GameObject& Place(const std::string& name, Rect rect) {
    GameObject& object = world_->CreateGameObject(name, canvas_);
    auto& placed = object.AddComponent<RectTransform>();
    placed.anchorMin = placed.anchorMax = placed.pivot = {0.0f, 0.0f};
    placed.anchoredPosition = {rect.x, rect.y};
    placed.sizeDelta = {rect.width, rect.height};
    return object;
  }

  UIImage& AddImage(const std::string& name, Rect rect, glm::vec4 color = glm::vec4(1.0f)) {
    auto& image = Place(name, rect).AddComponent<UIImage>();
    image.color = color;
    return image;
  }

  NullRenderer screen_{{540, 960}};
  std::filesystem::path folder_;
  std::unique_ptr<World> world_;
  Transform* canvas_ = nullptr;
};

TEST_F(UiDrawListTest, GraphicsBecomeBatchesInDrawingOrderSplitOnlyByTexture) {
  AddImage("Back", {0, 0, 200, 200});
  AddImage("Over", {0, 0, 100, 100});
  auto& label = Place("Label", {0, 0, 400, 100}).AddComponent<Text>();
  label.text = "Hi";
  AddImage("Top", {0, 0, 50, 50});
  std::vector<UiBatch> batches = BuildUiDrawList(*world_);
  if (!Font::Default()) GTEST_SKIP() << "no UI font is installed";
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].texture, UiTexture{});
  EXPECT_EQ(batches[0].vertices.size(), 12u);
  ASSERT_NE(batches[1].texture.font, nullptr);
  // 36 units at half a pixel each
  EXPECT_EQ(batches[1].texture.font->pixelSize(), 18);
  EXPECT_EQ(batches[1].vertices.size(), 12u);
  EXPECT_EQ(batches[2].vertices.size(), 6u);
}

TEST_F(UiDrawListTest, ShadowAndOutlineAreDrawnUnderTheGlyphs) {
  if (!Font::Default()) GTEST_SKIP() << "no UI font is installed";
  auto& label = Place("Label", {0, 0, 400, 100}).AddComponent<Text>();
  label.text = "Hi";
  label.color = {1.0f, 1.0f, 1.0f, 0.5f};
  label.shadowOffset = {4.0f, -4.0f};
  label.shadowColor = {0.0f, 0.0f, 0.0f, 0.8f};
  label.outlineWidth = 2.0f;
  label.outlineColor = {1.0f, 0.0f, 0.0f, 1.0f};
  std::vector<UiBatch> batches = BuildUiDrawList(*world_);
  ASSERT_EQ(batches.size(), 1u);
  const auto& vertices = batches[0].vertices;
  // Two glyphs: the shadow, eight outline copies, then the glyphs themselves
  ASSERT_EQ(vertices.size(), 12u * 10u);
  // The label's own fade carries to its shadow and outline
  EXPECT_FLOAT_EQ(vertices.front().color.a, 0.4f);
  EXPECT_EQ(vertices[12].color, glm::vec4(1.0f, 0.0f, 0.0f, 0.5f));
  EXPECT_EQ(vertices.back().color, label.color);
  // The shadow sits 2 pixels right of and below the glyph
  EXPECT_FLOAT_EQ(vertices[0].position.x - vertices[108].position.x, 2.0f);
  EXPECT_FLOAT_EQ(vertices[0].position.y - vertices[108].position.y, 2.0f);
}

class Wedge : public Graphic, public UiMeshSource {
 public:
  void PopulateMesh(UiMesh& mesh, const Rect& rect) override {
    const glm::vec2 points[3] = {
        {rect.x, rect.y}, {rect.x + rect.width, rect.y}, {rect.x, rect.y + rect.height}};
    mesh.AddTriangle(points, color);
  }
};

TEST_F(UiDrawListTest, AGraphicCanFillItsOwnGeometry) {
  auto& wedge = Place("Wedge", {0, 0, 100, 100}).AddComponent<Wedge>();
  wedge.color = {0.0f, 1.0f, 0.0f, 1.0f};
  std::vector<UiBatch> batches = BuildUiDrawList(*world_);
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].vertices.size(), 3u);
  EXPECT_EQ(batches[0].vertices[1].position, glm::vec2(50.0f, 960.0f));
  EXPECT_EQ(batches[0].vertices[2].position, glm::vec2(0.0f, 910.0f));
  EXPECT_EQ(batches[0].vertices[0].color, wedge.color);
}

TEST_F(UiDrawListTest, VerticesAreScreenPixelsWithYDown) {
  AddImage("Badge", {100, 200, 300, 100});
  std::vector<UiBatch> batches = BuildUiDrawList(*world_);
  ASSERT_EQ(batches.size(), 1u);
  float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
  for (const UiVertex& vertex : batches[0].vertices) {
    left = std::min(left, vertex.position.x);
    right = std::max(right, vertex.position.x);
    top = std::min(top, vertex.position.y);
    bottom = std::max(bottom, vertex.position.y);
  }
  EXPECT_FLOAT_EQ(left, 50.0f);
  EXPECT_FLOAT_EQ(right, 200.0f);
  EXPECT_FLOAT_EQ(top, 960.0f - 150.0f);
  EXPECT_FLOAT_EQ(bottom, 960.0f - 100.0f);
}

TEST_F(UiDrawListTest, ControlStatesTintAndGroupsFade) {
  UIImage& face = AddImage("Button", {0, 0, 200, 100}, {0.5f, 1.0f, 1.0f, 1.0f});
  auto& button = face.gameObject().AddComponent<Button>();
  EventSystem events(*world_);
  ASSERT_TRUE(events.PointerDown({PointerPhase::Down, {50, 935}}));
  ASSERT_TRUE(button.isPressed());
  auto& group = face.gameObject().AddComponent<CanvasGroup>();
  group.alpha = 0.5f;
  std::vector<UiBatch> batches = BuildUiDrawList(*world_);
  ASSERT_EQ(batches.size(), 1u);
  glm::vec4 expected = face.color * button.pressedColor * glm::vec4(1, 1, 1, 0.5f);
  for (const UiVertex& vertex : batches[0].vertices) {
    EXPECT_NEAR(vertex.color.r, expected.r, 1e-5f);
    EXPECT_NEAR(vertex.color.g, expected.g, 1e-5f);
    EXPECT_NEAR(vertex.color.a, expected.a, 1e-5f);
  }
  // Fully faded, nothing is drawn
  group.alpha = 0.0f;
  EXPECT_TRUE(BuildUiDrawList(*world_).empty());
}

TEST_F(UiDrawListTest, RoundedCornersCarryTheirMaskInPixels) {
  UIImage& panel = AddImage("Panel", {0, 0, 400, 200});
  panel.cornerRadius = 500.0f;
  std::vector<UiBatch> batches = BuildUiDrawList(*world_);
  ASSERT_EQ(batches.size(), 1u);
  const UiVertex& corner = batches[0].vertices.front();
  // Half of 200 by 100 pixels, the radius held to the shorter half
  EXPECT_FLOAT_EQ(corner.shape.x, 100.0f);
  EXPECT_FLOAT_EQ(corner.shape.y, 50.0f);
  EXPECT_FLOAT_EQ(corner.shape.z, 50.0f);
  // A pixel past the edge, so the shader's smooth edge is drawn whole
  EXPECT_FLOAT_EQ(std::abs(corner.local.x), 101.0f);
  EXPECT_FLOAT_EQ(std::abs(corner.local.y), 51.0f);
  EXPECT_NEAR(corner.uv.x, corner.local.x < 0 ? -0.005f : 1.005f, 1e-5f);
}

// The coin of the level-complete panel: a circle touching its box on every side, and a sliced
// frame whose inner cells must not overlap
TEST_F(UiDrawListTest, MaskedEdgesGetAPixelOfMarginAndInnerCellsNone) {
  UIImage& coin = AddImage("Coin", {0, 0, 110, 110});
  coin.cornerRadius = 55.0f;
  std::vector<UiBatch> batches = BuildUiDrawList(*world_);
  ASSERT_EQ(batches.size(), 1u);
  float left = 1e9f, right = -1e9f;
  for (const UiVertex& vertex : batches[0].vertices) {
    left = std::min(left, vertex.position.x);
    right = std::max(right, vertex.position.x);
  }
  EXPECT_FLOAT_EQ(left, -1.0f);
  EXPECT_FLOAT_EQ(right, 56.0f);

  world_->DestroyImmediate(&coin.gameObject());
  UIImage& frame = AddImage("Frame", {0, 0, 100, 40});
  frame.sprite = "Frame";
  frame.border = {2.0f, 2.0f, 2.0f, 2.0f};
  frame.cornerRadius = 4.0f;
  batches = BuildUiDrawList(*world_);
  ASSERT_EQ(batches.size(), 1u);
  std::set<float> xs;
  for (const UiVertex& vertex : batches[0].vertices) xs.insert(vertex.position.x);
  EXPECT_EQ(xs, (std::set<float>{-1.0f, 1.0f, 49.0f, 51.0f}));
}

TEST_F(UiDrawListTest, NineSliceKeepsTheBordersAndStretchesTheMiddle) {
  struct Case {
    const char* name;
    Rect rect;
    std::set<float> xs;
    std::set<float> us;
    size_t vertices;
  };
  // The picture is 8 pixels square with 2-pixel borders; a unit is half a pixel
  const Case table[] = {
      {"roomy", {0, 0, 100, 40}, {0.0f, 1.0f, 49.0f, 50.0f}, {0.0f, 0.25f, 0.75f, 1.0f}, 54},
      // Too narrow for both borders: they shrink to meet and the middle column goes
      {"narrow", {0, 0, 3, 40}, {0.0f, 0.75f, 1.5f}, {0.0f, 0.25f, 0.75f, 1.0f}, 36},
  };
  for (const Case& entry : table) {
    SCOPED_TRACE(entry.name);
    for (Transform* child : std::vector<Transform*>(canvas_->children())) {
      world_->DestroyImmediate(child->gameObject());
    }
    UIImage& image = AddImage("Frame", entry.rect);
    image.sprite = "Frame";
    image.border = {2.0f, 2.0f, 2.0f, 2.0f};
    std::vector<UiBatch> batches = BuildUiDrawList(*world_);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].texture.image, "Frame");
    EXPECT_EQ(batches[0].vertices.size(), entry.vertices);
    std::set<float> xs, us;
    for (const UiVertex& vertex : batches[0].vertices) {
      xs.insert(vertex.position.x);
      us.insert(vertex.uv.x);
    }
    EXPECT_EQ(xs, entry.xs);
    EXPECT_EQ(us, entry.us);
  }
}

TEST_F(UiDrawListTest, AHeldJoystickIsDrawnLastOverTheUi) {
  AddImage("Panel", {0, 0, 1080, 1920});
  GameObject& object = world_->CreateGameObject("Joystick");
  auto& joystick = object.AddComponent<VirtualJoystick>();
  EXPECT_EQ(BuildUiDrawList(*world_).size(), 1u);
  joystick.PointerDown({270, 800});
  std::vector<UiBatch> batches = BuildUiDrawList(*world_);
  // Same white texture, so the overlay joins the panel's batch: a disc, a ring and the handle
  // with its edge
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].vertices.size(), 6u + 24u);
  const UiVertex& disc = batches[0].vertices[6];
  EXPECT_LT(disc.color.r + disc.color.g + disc.color.b, 1.5f) << "dark, to show on a pale floor";
  const UiVertex& ring = batches[0].vertices[6 + 6];
  EXPECT_GT(ring.shape.w, 0.0f);
  EXPECT_FLOAT_EQ(ring.shape.x, joystick.radius);
  EXPECT_GT(ring.color.r + ring.color.g + ring.color.b, 2.5f) << "a white ring around it";
}

TEST_F(UiDrawListTest, AShadowDrawsTheGraphicFirstMovedAndTintedAndOnlyWhileEnabled) {
  UIImage& image = AddImage("Hand", {0, 0, 100, 100}, {1.0f, 1.0f, 1.0f, 0.8f});
  auto& shadow = image.gameObject().AddComponent<UIShadow>();
  shadow.effectColor = {0.0f, 0.0f, 0.0f, 0.5f};
  shadow.effectDistance = {10.0f, -20.0f};
  std::vector<UiBatch> batches = BuildUiDrawList(*world_);
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].vertices.size(), 12u);
  const UiVertex& under = batches[0].vertices[0];
  const UiVertex& over = batches[0].vertices[6];
  // Half a pixel a canvas unit, and y turns downwards on the screen
  EXPECT_FLOAT_EQ(under.position.x - over.position.x, 5.0f);
  EXPECT_FLOAT_EQ(under.position.y - over.position.y, 10.0f);
  EXPECT_EQ(under.color, glm::vec4(0.0f, 0.0f, 0.0f, 0.4f));
  EXPECT_EQ(over.color, image.color);
  shadow.SetEnabled(false);
  EXPECT_EQ(BuildUiDrawList(*world_)[0].vertices.size(), 6u);
}

TEST_F(UiDrawListTest, ParticlesOnTheCanvasAreRoundDotsAroundTheirObjectAndTakeNoPresses) {
  GameObject& object = Place("Click", {200, 400, 0, 0});
  auto& particles = object.AddComponent<ParticleSystem>();
  particles.playOnAwake = false;
  particles.startSpeed = 0.0f;
  particles.startSize = 20.0f;
  particles.fadeOut = false;
  auto& dots = object.AddComponent<UIParticleRenderer>();
  object.transform().SetPosition({50.0f, 60.0f, 0.0f});
  particles.Emit(2);
  std::vector<UiBatch> batches = BuildUiDrawList(*world_);
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].vertices.size(), 12u);
  for (const UiVertex& corner : batches[0].vertices) {
    // Within half a dot (and the pixel a rounded quad adds for its smooth edge) of the object's
    // pivot at canvas (200, 400): pixels (100, 760)
    EXPECT_NEAR(corner.position.x, 100.0f, 6.0f + 1e-3f);
    EXPECT_NEAR(corner.position.y, 760.0f, 6.0f + 1e-3f);
    EXPECT_GT(corner.shape.z, 0.0f) << "rounded";
  }
  EXPECT_FALSE(IsRaycastTarget(dots));
}

}  // namespace
}  // namespace engine
