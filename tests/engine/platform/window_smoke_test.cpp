// Windowed smoke tests: a real window and OpenGL context, on a virtual X display (Xvfb) when
// there is no display, drawing small scenes and reading their screenshots back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "engine/base/log.h"
#include "engine/platform/input_router.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/image.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/virtual_joystick.h"
#include "engine/world.h"
#include "support/virtual_display.h"

namespace engine {
namespace {

// Renders small scenes through the real OpenGL renderer and checks single pixels of the result.
// The display is opened once for the whole suite, and the tests are skipped when there is none;
// each test then gets its own window, renderer, world and temporary folder. Shoot steps the world,
// which draws a frame, and reads it back through a PNG file. The camera or the canvas converts a
// point of the scene to screen coordinates, and Pixel fetches the colour there, so drawing and
// coordinate conversion are checked against each other.
struct Rgb {
  int r, g, b;
};

class WindowSmokeTest : public ::testing::Test {
 protected:
  // Runs once before the first test. When no display can be opened, display_ stays null and
  // whyNot_ holds the reason that each skipped test prints.
  static void SetUpTestSuite() { display_ = test_support::VirtualDisplay::Open(whyNot_); }
  static void TearDownTestSuite() { display_.reset(); }

  void SetUp() override {
    // Skipping leaves SetUp here, but googletest still calls TearDown, which therefore has to cope
    // with a world that was never made.
    if (!display_) GTEST_SKIP() << "Skipping the windowed smoke test: " << whyNot_;
    // The process id keeps test runs going on at the same time out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("crew-escape-window-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    Image green{4, 4, {}};
    for (int i = 0; i < 16; ++i) green.pixels.insert(green.pixels.end(), {0, 255, 0, 255});
    // Written before the world is made; the folder is passed to the world as the place to find
    // images, where a material refers to this one as "Green".
    ASSERT_TRUE(green.SavePng(folder_ / "Green.png"));
    world_ = std::make_unique<World>(WorldSettings{folder_, {}});
    ASSERT_TRUE(window_.Open({}));
    renderer_ = std::make_unique<GlRenderer>(window_);
    ASSERT_TRUE(renderer_->ok());
    world_->SetRenderer(renderer_.get());
  }

  void TearDown() override {
    // The world keeps a plain pointer to the renderer, so it is taken away before the renderer
    // goes.
    if (world_) world_->SetRenderer(nullptr);
    // Destroyed by hand while window_ is still open, because OpenGL objects can only be released
    // while their context exists.
    renderer_.reset();
    std::filesystem::remove_all(folder_);
  }

  // Hands the material to the world's resources and returns a plain pointer looked up by name. The
  // pointer is good only as long as that world, and names should differ within a world so that the
  // lookup finds the right one.
  Material* MakeMaterial(const std::string& name, glm::vec4 color, bool lit,
                         std::string texture = "", bool transparent = false) {
    auto material = std::make_unique<Material>();
    material->SetName(name);
    material->color = color;
    material->lit = lit;
    material->texture = std::move(texture);
    material->transparent = transparent;
    world_->resources().Add(std::move(material));
    return world_->resources().Load<Material>(name);
  }

  GameObject& AddShape(PrimitiveType type, glm::vec3 position, Material* material) {
    GameObject& object = world_->CreateGameObject(std::string(Mesh::PrimitiveName(type)));
    object.transform().SetPosition(position);
    // Primitive meshes are resources as well, found under the primitive's name.
    object.AddComponent<MeshFilter>().sharedMesh =
        world_->resources().Load<Mesh>(Mesh::PrimitiveName(type));
    object.AddComponent<MeshRenderer>().materials = {material};
    return object;
  }

  Camera& AddCamera() {
    GameObject& object = world_->CreateGameObject("Camera");
    // Looks down at the origin from the front, so that a box there shows its top and its front
    // face. The black background makes whatever is drawn stand out.
    object.transform().SetPosition({0.0f, 4.0f, -6.0f});
    object.transform().LookAt(glm::vec3(0.0f));
    Camera& camera = object.AddComponent<Camera>();
    camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    return camera;
  }

  // Draws a frame and reads it back through a screenshot file
  Image Shoot() {
    world_->Step(1.0f / 60.0f);
    std::filesystem::path file = folder_ / "shot.png";
    // EXPECT rather than ASSERT, because googletest's fatal checks can only be used in functions
    // that return void.
    EXPECT_TRUE(renderer_->SaveScreenshot(file));
    auto image = Image::Load(file);
    EXPECT_TRUE(image.has_value());
    // After a failed load the image is empty, so Pixel reports every point as outside instead of
    // reading missing data.
    return image.value_or(Image{});
  }

  // Rows run from the top and each pixel takes four bytes, of which alpha is dropped. In an image
  // 540 wide, the point (10, 2) starts at byte (2 * 540 + 10) * 4 = 4360. A point outside gives -1
  // in each channel, a value no real pixel has.
  static Rgb Pixel(const Image& image, glm::vec2 point) {
    int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return {-1, -1, -1};
    const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
  }

  static inline std::unique_ptr<test_support::VirtualDisplay> display_;
  static inline std::string whyNot_;
  std::filesystem::path folder_;
  std::unique_ptr<World> world_;
  Window window_;
  std::unique_ptr<GlRenderer> renderer_;
};

TEST_F(WindowSmokeTest, DrawsALitBoxCastingASoftShadowOnAPlane) {
  Camera& camera = AddCamera();
  GameObject& sun = world_->CreateGameObject("Sun");
  // Shining down and towards +x, so the box's shadow falls to its right, in view
  sun.transform().LookAt(glm::vec3(1.0f, -1.0f, 0.0f));
  // At full strength the shadow is as dark as it gets, which widens the margin for the comparison
  // below.
  sun.AddComponent<Light>().shadowStrength = 1.0f;
  AddShape(PrimitiveType::Plane, glm::vec3(0.0f), MakeMaterial("Floor", glm::vec4(0.7f), true));
  AddShape(PrimitiveType::Box, {0.0f, 0.5f, 0.0f},
           MakeMaterial("Red", {0.9f, 0.1f, 0.1f, 1.0f}, true));

  Image shot = Shoot();
  // The points checked below are in screen coordinates, so they fit the image only if it has
  // exactly the screen's size.
  ASSERT_EQ(shot.width, renderer_->ScreenSize().x);
  ASSERT_EQ(shot.height, renderer_->ScreenSize().y);
  std::set<uint32_t> colours;
  for (size_t i = 0; i < shot.pixels.size(); i += 4) {
    colours.insert(shot.pixels[i] << 16 | shot.pixels[i + 1] << 8 | shot.pixels[i + 2]);
  }
  // Background, floor and at least two faces of the box
  EXPECT_GE(colours.size(), 4u);

  Rgb top = Pixel(shot, camera.WorldToScreenPoint({0.0f, 1.0f, 0.0f}));
  // The box's colour has nine times as much red as green or blue. Asking for three times leaves
  // room for the lighting, whose exact result is not pinned down.
  EXPECT_GT(top.r, 100);
  EXPECT_GT(top.r, 3 * top.g);
  EXPECT_GT(top.r, 3 * top.b);

  // The light falls at 45 degrees, so the box, 1 high with its side at x = 0.5, casts its shadow
  // on the floor from 0.5 to 1.5. The point at 1.1 is well inside it, and the one at -1.5 lies on
  // the lit side.
  Rgb shadowed = Pixel(shot, camera.WorldToScreenPoint({1.1f, 0.0f, 0.0f}));
  Rgb lit = Pixel(shot, camera.WorldToScreenPoint({-1.5f, 0.0f, 0.0f}));
  EXPECT_GT(lit.g, 60);
  EXPECT_LT(shadowed.g, lit.g * 0.8) << "lit " << lit.g << ", shadowed " << shadowed.g;
}

TEST_F(WindowSmokeTest, DrawsEachKindOfSurfaceWhereTheCameraSaysItIs) {
  // Unlit, so each colour is exact; each case returns the world point to look at
  struct Case {
    const char* name;
    // Called only after the loop has made a new world, so each scene is built in its own world and
    // not in the one from SetUp.
    std::function<glm::vec3()> build;
    Rgb expected;
    // Null when the case checks the colour alone.
    const char* loggedError;
  };
  const Case table[] = {
      {"textured box",
       [&] {
         AddShape(PrimitiveType::Box, glm::vec3(0.0f),
                  MakeMaterial("Textured", glm::vec4(1.0f), false, "Green"));
         return glm::vec3(0.0f, 0.5f, 0.0f);
       },
       {0, 255, 0},
       nullptr},
      {"missing texture draws the colour alone",
       [&] {
         AddShape(PrimitiveType::Box, glm::vec3(0.0f),
                  MakeMaterial("Untextured", {1.0f, 1.0f, 0.0f, 1.0f}, false, "Nowhere"));
         return glm::vec3(0.0f, 0.5f, 0.0f);
       },
       {255, 255, 0},
       "There is no image named 'Nowhere'"},
      {"transparent in front of opaque blends",
       [&] {
         // Both on the camera's line of sight, the glass nearer
         AddShape(PrimitiveType::Box, glm::vec3(0.0f),
                  MakeMaterial("Behind", {1.0f, 0.0f, 0.0f, 1.0f}, false));
         // This is 0.6 of the camera's position (0, 4, -6), so it lies on the line from the camera
         // to the box at the origin. Half of the blue over half of the red gives about 128 in
         // each.
         AddShape(PrimitiveType::Sphere, {0.0f, 2.4f, -3.6f},
                  MakeMaterial("Glass", {0.0f, 0.0f, 1.0f, 0.5f}, false, "", true));
         return glm::vec3(0.0f, 2.4f, -3.6f);
       },
       {128, 0, 128},
       nullptr},
      {"line ribbon",
       [&] {
         auto& line = world_->CreateGameObject("Line").AddComponent<LineRenderer>();
         line.positions = {{-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}};
         line.width = 0.5f;
         line.color = {0.0f, 1.0f, 1.0f, 1.0f};
         return glm::vec3(0.0f);
       },
       {0, 255, 255},
       nullptr},
      {"particle",
       [&] {
         GameObject& object = world_->CreateGameObject("Sparks");
         object.transform().SetPosition({0.0f, 1.0f, 0.0f});
         auto& sparks = object.AddComponent<ParticleSystem>();
         sparks.looping = false;
         // With no steady rate, Emit(1) makes the only particle. With no speed and no fading, it
         // is still in place and in its full colour after the step that draws it.
         sparks.rate = 0.0f;
         sparks.startSpeed = 0.0f;
         sparks.startSize = 1.0f;
         sparks.startColor = {1.0f, 0.0f, 1.0f, 1.0f};
         sparks.fadeOut = false;
         sparks.Emit(1);
         return glm::vec3(0.0f, 1.0f, 0.0f);
       },
       {255, 0, 255},
       nullptr},
  };
  for (const Case& entry : table) {
    SCOPED_TRACE(entry.name);
    // Replaces the scene but keeps the window and renderer, which take longer to set up. The new
    // world knows nothing of the renderer until it is told.
    world_ = std::make_unique<World>(WorldSettings{folder_, {}});
    world_->SetRenderer(renderer_.get());
    Camera& camera = AddCamera();
    // Starts before the scene is built and lasts through the drawing, so an error logged at either
    // point is caught.
    LogCapture log;
    glm::vec3 point = entry.build();
    Rgb seen = Pixel(Shoot(), camera.WorldToScreenPoint(point));
    EXPECT_NEAR(seen.r, entry.expected.r, 4);
    EXPECT_NEAR(seen.g, entry.expected.g, 4);
    EXPECT_NEAR(seen.b, entry.expected.b, 4);
    if (entry.loggedError) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, entry.loggedError));
    }
  }
}

TEST_F(WindowSmokeTest, TheTextureOffsetAndScalePickTheBandThatMeshesAndLinesShow) {
  // A two-band image: blue in the bottom half (v 0 to 0.5), red in the top half
  Image bands{8, 8, {}};
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      // Row 0 is the top of the image, while v counts from the bottom, so the first four rows are
      // the band from v = 0.5 to 1.
      const bool top = row < 4;
      bands.pixels.insert(bands.pixels.end(),
                          {uint8_t(top ? 255 : 0), 0, uint8_t(top ? 0 : 255), 255});
    }
  }
  ASSERT_TRUE(bands.SavePng(folder_ / "Bands.png"));
  struct Case {
    const char* name;
    bool line;
    float offset;
    Rgb expected;
  };
  const Case table[] = {
      {"box, no offset", false, 0.0f, {0, 0, 255}},
      {"box, offset by half", false, 0.5f, {255, 0, 0}},
      {"line, no offset", true, 0.0f, {0, 0, 255}},
      {"line, offset by half", true, 0.5f, {255, 0, 0}},
  };
  for (const Case& entry : table) {
    SCOPED_TRACE(entry.name);
    world_ = std::make_unique<World>(WorldSettings{folder_, {}});
    world_->SetRenderer(renderer_.get());
    Camera& camera = AddCamera();
    // Half the image height shows: the band the offset picks fills the middle
    Material* material = MakeMaterial(entry.name, glm::vec4(1.0f), false, "Bands");
    // The mesh's v is halved and then shifted. At the middle of a face, v = 0.5 becomes 0.25
    // without an offset, in the blue band, and 0.75 with an offset of 0.5, in the red one. Both
    // are the middle of a band, away from the border where filtering would mix the colours.
    material->textureScale = {1.0f, 0.5f};
    material->textureOffset = {0.0f, entry.offset};
    glm::vec3 point(0.0f, 0.5f, 0.0f);
    if (entry.line) {
      auto& line = world_->CreateGameObject("Beam").AddComponent<LineRenderer>();
      line.positions = {{-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}};
      line.width = 0.6f;
      line.material = material;
      // The line runs through the origin, so its middle is there and not at the height of the
      // box's top.
      point = glm::vec3(0.0f);
    } else {
      AddShape(PrimitiveType::Box, glm::vec3(0.0f), material);
    }
    Rgb seen = Pixel(Shoot(), camera.WorldToScreenPoint(point));
    EXPECT_NEAR(seen.r, entry.expected.r, 8);
    EXPECT_NEAR(seen.g, entry.expected.g, 8);
    EXPECT_NEAR(seen.b, entry.expected.b, 8);
  }
}

TEST_F(WindowSmokeTest, DrawsTheJoystickOnlyWhileItIsHeld) {
  GameObject& object = world_->CreateGameObject("Joystick");
  // Named before it wakes, which is when it registers
  object.SetActive(false);
  object.AddComponent<VirtualJoystick>().joystickName = "Movement";
  object.SetActive(true);
  InputRouter input(*world_);
  // At 80% of the height the press is in the lower two thirds of the screen, where the router lets
  // it grab the joystick.
  glm::vec2 press(renderer_->ScreenSize().x * 0.5f, renderer_->ScreenSize().y * 0.8f);
  // Taken before the press, as the reference for both the held and the released picture.
  Rgb background = Pixel(Shoot(), press);

  input.HandlePointer({PointerPhase::Down, press});
  Rgb held = Pixel(Shoot(), press);
  EXPECT_GT(held.r + held.g + held.b, background.r + background.g + background.b + 60);

  // Dragged, the handle follows the finger and the ring stays where the press landed
  glm::vec2 drag = press + glm::vec2(60.0f, 30.0f);
  input.HandlePointer({PointerPhase::Move, drag});
  // A move is only passed on by the router's next update. Without this call the handle would be
  // drawn where the press landed.
  input.Update();
  Image dragged = Shoot();
  Rgb handle = Pixel(dragged, drag), origin = Pixel(dragged, press);
  EXPECT_GT(handle.r + handle.g + handle.b, origin.r + origin.g + origin.b + 150);
  // Both points are to the left of the press, away from the handle, which was dragged to the
  // right. The ring's line passes near 118 pixels out and must be brighter than the area at 100.
  Rgb ring = Pixel(dragged, press - glm::vec2(118.0f, 0.0f));
  Rgb inside = Pixel(dragged, press - glm::vec2(100.0f, 0.0f));
  EXPECT_GT(ring.r, inside.r + 40);

  input.HandlePointer({PointerPhase::Up, press});
  Rgb released = Pixel(Shoot(), press);
  // Nothing else in the scene changes, so the pixel must match the first picture exactly, with no
  // tolerance.
  EXPECT_EQ(released.r, background.r);
  EXPECT_EQ(released.g, background.g);
  EXPECT_EQ(released.b, background.b);
}

TEST_F(WindowSmokeTest, DrawsAPanelWithALabelAndAButtonOverTheScene) {
  Camera& camera = AddCamera();
  AddShape(PrimitiveType::Box, glm::vec3(0.0f),
           MakeMaterial("Red", {1.0f, 0.0f, 0.0f, 1.0f}, false));
  GameObject& root = world_->CreateGameObject("Canvas");
  Canvas& canvas = root.AddComponent<Canvas>();
  root.AddComponent<CanvasScaler>();
  // Creates a child placed by anchors. The anchors are fractions of the parent's rectangle, and
  // the size is added to the span between them, so with equal anchors it is simply the size.
  auto place = [&](const std::string& name, Transform& parent, glm::vec2 anchorMin,
                   glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                   glm::vec2 size) -> GameObject& {
    GameObject& object = world_->CreateGameObject(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
  };
  const glm::vec4 panelColor{0.2f, 0.4f, 0.8f, 1.0f};
  const glm::vec4 buttonColor{0.1f, 0.8f, 0.3f, 1.0f};
  // Above the middle of the screen, so the box stays in view below it
  GameObject& panel = place("Panel", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                            {0.0f, 500.0f}, {700.0f, 500.0f});
  auto& background = panel.AddComponent<UIImage>();
  background.color = panelColor;
  background.cornerRadius = 80.0f;
  // Anchored to both ends of the panel's top edge, so a width of 0 means as wide as the panel,
  // 700. It hangs 30 below that edge and is 120 high.
  GameObject& title = place("Title", panel.transform(), {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                            {0.0f, -30.0f}, {0.0f, 120.0f});
  auto& label = title.AddComponent<Text>();
  label.text = "CREW ESCAPE";
  label.fontSize = 64.0f;
  label.shadowOffset = {3.0f, -3.0f};
  GameObject& play = place("Play", panel.transform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f},
                           {0.0f, 40.0f}, {300.0f, 120.0f});
  auto& face = play.AddComponent<UIImage>();
  face.color = buttonColor;
  face.cornerRadius = 40.0f;
  play.AddComponent<Button>();
  // Moved 60 to the right and 120 wide, so the caption covers only the button's right half. That
  // leaves the left part plain for checking the colour.
  place("Caption", play.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {60.0f, 0.0f},
        {120.0f, 80.0f})
      .AddComponent<Text>()
      .text = "GO";

  // Turns a fraction of an object's rectangle into a screen position. The fraction's y runs
  // upwards as in the canvas, so (0, 1) is the top left corner.
  auto screenAt = [&](const GameObject& object, glm::vec2 fraction) {
    UiLayout layout = RectTransform::LayoutOf(object);
    Rect rect = layout.canvasRect();
    return canvas.CanvasToScreen(
        {rect.x + rect.width * fraction.x, rect.y + rect.height * fraction.y});
  };
  // Compares a pixel from 0 to 255 with a colour from 0 to 1, allowing 4 either way for rounding.
  // Alpha is ignored.
  auto near = [](Rgb seen, glm::vec4 expected) {
    return std::abs(seen.r - expected.r * 255.0f) <= 4 &&
           std::abs(seen.g - expected.g * 255.0f) <= 4 &&
           std::abs(seen.b - expected.b * 255.0f) <= 4;
  };
  Image shot = Shoot();
  EXPECT_TRUE(near(Pixel(shot, screenAt(panel, {0.1f, 0.5f})), panelColor));
  EXPECT_TRUE(near(Pixel(shot, screenAt(panel, {0.9f, 0.5f})), panelColor));
  // The rounded corner leaves the scene behind it showing
  Rgb corner = Pixel(shot, screenAt(panel, {0.0f, 1.0f}) + glm::vec2(2.0f, 2.0f));
  EXPECT_FALSE(near(corner, panelColor));
  // Above the panel the backdrop shows
  EXPECT_TRUE(near(Pixel(shot, screenAt(panel, {0.5f, 0.5f}) + glm::vec2(0.0f, -200.0f)),
                   {0.0f, 0.0f, 0.0f, 1.0f}));
  // On the edge between the box's top and front faces; the material is unlit, so both are the same
  // red.
  Rgb box = Pixel(shot, camera.WorldToScreenPoint({0.0f, 0.5f, -0.5f}));
  EXPECT_GT(box.r, 200);
  // At 0.15 of the width the point is 45 units in from the left edge, clear of the caption, which
  // begins at the middle.
  EXPECT_TRUE(near(Pixel(shot, screenAt(play, {0.15f, 0.5f})), buttonColor));

  // The title's white glyphs, with their shadow, cover part of its rectangle
  glm::vec2 from = screenAt(title, {0.0f, 1.0f}), to = screenAt(title, {1.0f, 0.0f});
  int white = 0, dark = 0;
  for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y) {
    for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
      Rgb seen = Pixel(shot, glm::vec2(x, y));
      white += seen.r > 230 && seen.g > 230 && seen.b > 230;
      // The limits lie below the panel's own colour of about (51, 102, 204), so bare panel does
      // not count as dark and what is left comes from the shadow.
      dark += seen.r < 50 && seen.g < 90 && seen.b < 130;
    }
  }
  EXPECT_GT(white, 200);
  EXPECT_GT(dark, 50);

  // Held down, the button darkens by its pressed tint
  InputRouter input(*world_);
  // No lift follows, so the button is still held when the next frame is drawn.
  input.HandlePointer({PointerPhase::Down, screenAt(play, {0.15f, 0.5f})});
  Rgb pressed = Pixel(Shoot(), screenAt(play, {0.15f, 0.5f}));
  // Each channel is scaled by 0.78, which turns about (26, 204, 77) into (20, 159, 60).
  EXPECT_TRUE(near(pressed, buttonColor * 0.78f))
      << pressed.r << " " << pressed.g << " " << pressed.b;
}

// SetUp connects the renderer but does not step the world, so no frame exists yet. The call must
// return false, log the reason and leave no file behind.
TEST_F(WindowSmokeTest, AScreenshotBeforeAnyFrameFails) {
  LogCapture log;
  EXPECT_FALSE(renderer_->SaveScreenshot(folder_ / "early.png"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "nothing has been drawn yet"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "early.png"));
}

}  // namespace
}  // namespace engine
