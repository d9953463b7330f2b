// Tests for the world's rendering hook and the headless side of rendering: when in the frame
// the renderer draws, the null renderer, image files and finding images in content.
#include "engine/render/renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/image.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/component.h"
#include "engine/world.h"
#include "support/fifo.h"

namespace engine {
namespace {

// Checks the parts of rendering that need no window: the point in a frame at which the world calls
// its renderer, line positions, per-renderer material copies, the null renderer and image files.
// For the frame order, a renderer and a component append to one shared list of strings, so the
// list itself shows who ran when. The image tests work in a temporary folder of their own, which
// the fixture creates and removes.
class RecordingRenderer : public Renderer {
 public:
  explicit RecordingRenderer(std::vector<std::string>& trace) : trace_(trace) {}
  void Render(ObjectWorld&) override { trace_.push_back("render"); }
  // Differs from the 540 by 960 default, so a test can tell which of the two it was given.
  glm::ivec2 ScreenSize() const override { return {100, 200}; }
  bool SaveScreenshot(const std::filesystem::path&) override { return false; }

 private:
  // Refers to the test's own list, which must outlive the renderer.
  std::vector<std::string>& trace_;
};

class FrameStages : public Component {
 public:
  // Must be set before the first step, since the callbacks use it without a null check.
  std::vector<std::string>* trace = nullptr;
  void Update() override { trace->push_back("update"); }
  void LateUpdate() override {
    trace->push_back("late update");
    // Each late update starts a new coroutine that ends after one entry, so every frame adds
    // exactly one "end of frame".
    StartCoroutine(AtTheEnd());
  }

 private:
  // Suspends at once and resumes later in the same frame, which places its entry after the render.
  Routine AtTheEnd() {
    co_await WaitForEndOfFrame{};
    trace->push_back("end of frame");
  }
};

TEST(WorldRenderingTest, TheRendererDrawsAfterTheLateUpdatesAndBeforeTheEndOfTheFrame) {
  World world;
  std::vector<std::string> trace;
  RecordingRenderer renderer(trace);
  world.CreateGameObject("Stages").AddComponent<FrameStages>().trace = &trace;
  // The first frame also starts the component
  world.Step(1.0f / 60.0f);
  // Drops the entries of the starting frame, so that the comparison below covers one ordinary
  // frame.
  trace.clear();

  world.SetRenderer(&renderer);
  EXPECT_EQ(Renderer::ScreenSizeOf(world), glm::ivec2(100, 200));
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(trace, (std::vector<std::string>{"update", "late update", "render", "end of frame"}));

  trace.clear();
  // Besides testing a world without a renderer, this detaches the local renderer, which is
  // declared after the world and so destroyed before it.
  world.SetRenderer(nullptr);
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(trace, (std::vector<std::string>{"update", "late update", "end of frame"}));
  EXPECT_EQ(Renderer::ScreenSizeOf(world), Renderer::DefaultScreenSize());
}

TEST(LineRendererTest, PositionsInLocalSpaceFollowTheObject) {
  World world;
  auto& line = world.CreateGameObject("Beam").AddComponent<LineRenderer>();
  line.positions = {{0, 0, 0}, {0, 0, 2}};
  line.transform().SetPosition({1, 2, 3});
  line.transform().SetEulerAngles({0, 90, 0});
  // World space is the default: the object has been moved and turned, yet the positions come back
  // unchanged.
  EXPECT_EQ(line.WorldPositions(), line.positions);
  line.useWorldSpace = false;
  auto placed = line.WorldPositions();
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_LT(glm::distance(placed[0], glm::vec3(1, 2, 3)), 1e-5f);
  // A yaw of 90 degrees turns +z into +x
  EXPECT_LT(glm::distance(placed[1], glm::vec3(3, 2, 3)), 1e-5f);
}

TEST(OwnMaterialTest, ARendererChangesItsOwnCopyAndLeavesTheSharedMaterialAlone) {
  World world;
  auto shared = std::make_unique<Material>();
  shared->SetName("Shared");
  shared->color = {0.2f, 0.4f, 0.6f, 1.0f};
  shared->texture = "Strip";
  shared->textureScale = {1.0f, 0.2f};
  shared->transparent = true;
  // Ownership passes to the world's resources, so the test loads the material back by name to get
  // a pointer it can share.
  world.resources().Add(std::move(shared));
  Material* original = world.resources().Load<Material>("Shared");

  auto& first = world.CreateGameObject("First").AddComponent<MeshRenderer>();
  auto& second = world.CreateGameObject("Second").AddComponent<MeshRenderer>();
  auto& line = world.CreateGameObject("Line").AddComponent<LineRenderer>();
  first.materials = {original};
  second.materials = {original};
  line.material = original;

  // Copies the material in slot 0 and puts the copy in its place; later calls return that same
  // copy, so changes to it add up.
  Material& own = first.OwnMaterial(world.resources());
  EXPECT_NE(&own, original);
  EXPECT_EQ(first.material(), &own);
  EXPECT_EQ(&first.OwnMaterial(world.resources()), &own) << "made once";
  EXPECT_EQ(own.color, original->color);
  EXPECT_EQ(own.texture, "Strip");
  EXPECT_EQ(own.textureScale, glm::vec2(1.0f, 0.2f));
  EXPECT_TRUE(own.transparent);
  own.color = {1.0f, 0.0f, 0.0f, 1.0f};
  own.textureOffset = {0.0f, 0.6f};

  Material& lineOwn = line.OwnMaterial(world.resources());
  lineOwn.textureOffset = {0.0f, 0.4f};
  EXPECT_EQ(line.material, &lineOwn);
  EXPECT_EQ(second.material(), original);
  // Checked after both copies were changed, so a write that leaked through either of them would
  // show here.
  EXPECT_EQ(original->color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(original->textureOffset, glm::vec2(0.0f));

  // Slot 0 handed another material is no longer the renderer's own
  second.SetMaterial(&own);
  Material& secondOwn = second.OwnMaterial(world.resources());
  EXPECT_NE(&secondOwn, &own);
  // The offset 0.6 was set on the first renderer's copy and never on the shared material, so the
  // new copy was taken from what slot 0 held at the call.
  EXPECT_EQ(secondOwn.textureOffset, glm::vec2(0.0f, 0.6f)) << "a copy of what it held";
  auto& bare = world.CreateGameObject("Bare").AddComponent<LineRenderer>();
  EXPECT_EQ(bare.OwnMaterial(world.resources()).color, glm::vec4(1.0f)) << "plain white";
}

TEST(NullRendererTest, KeepsAScreenSizeButHasNoScreenshotToSave) {
  NullRenderer renderer;
  EXPECT_EQ(renderer.ScreenSize(), glm::ivec2(540, 960));
  renderer.SetScreenSize({720, 1280});
  EXPECT_EQ(renderer.ScreenSize(), glm::ivec2(720, 1280));
  LogCapture log;
  std::filesystem::path file = std::filesystem::temp_directory_path() / "crew-escape-null.png";
  EXPECT_FALSE(renderer.SaveScreenshot(file));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "a headless run draws no image"));
  EXPECT_FALSE(std::filesystem::exists(file));
}

class ImageFilesTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test runs going on at the same time out of each
  // other's files.
  ImageFilesTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("crew-escape-images-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_ / "textures");
  }
  ~ImageFilesTest() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

TEST_F(ImageFilesTest, APngKeepsItsPixelsAndFlippingSwapsTheRows) {
  Image image{2, 3, {}};
  // Each row is two RGBA pixels, 8 bytes, and both pixels start with the row number, so bytes 0, 8
  // and 16 tell which row lies where.
  for (uint8_t row = 0; row < 3; ++row) {
    image.pixels.insert(image.pixels.end(), {row, 10, 20, 255, row, 30, 40, 128});
  }
  ASSERT_TRUE(image.SavePng(folder_ / "rows.png"));
  auto loaded = Image::Load(folder_ / "rows.png");
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->width, 2);
  EXPECT_EQ(loaded->height, 3);
  EXPECT_EQ(loaded->pixels, image.pixels);

  loaded->FlipRows();
  EXPECT_EQ(loaded->pixels[0], 2);
  EXPECT_EQ(loaded->pixels[8], 1);
  EXPECT_EQ(loaded->pixels[16], 0);
  // Byte 7 is the alpha of the second pixel in the top row; 128 shows that a flip keeps the order
  // within a row.
  EXPECT_EQ(loaded->pixels[7], 128);
}

TEST_F(ImageFilesTest, UnreadableAndUnwritableImagesAreReported) {
  LogCapture log;
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the load reads it.
  std::ofstream(folder_ / "broken.png") << "not an image";
  EXPECT_FALSE(Image::Load(folder_ / "broken.png").has_value());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot read the image"));
  EXPECT_FALSE(Image{}.SavePng(folder_ / "empty.png"));
  // The folder "missing" does not exist, and saving does not create it.
  EXPECT_FALSE((Image{1, 1, {1, 2, 3, 4}}.SavePng(folder_ / "missing" / "folder.png")));
  // A screenshot to a pipe nobody reads is refused at once, and a full disk is a failure
  test_support::Fifo pipe(folder_ / "pipe.png", test_support::Fifo::Rescue::Reader);
  EXPECT_FALSE((Image{1, 1, {1, 2, 3, 4}}.SavePng(pipe.path())));
  EXPECT_FALSE(pipe.Rescued()) << "it waited for a reader";
  // On Linux this device opens normally but fails writes for lack of space, so the error appears
  // only once data is written out.
  EXPECT_FALSE((Image{1, 1, {1, 2, 3, 4}}.SavePng("/dev/full")));
  // One error for each failure above: the broken file, the empty image, the missing folder, the
  // pipe and the full disk.
  EXPECT_EQ(log.Count(LogLevel::Error), 5);
}

TEST_F(ImageFilesTest, ContentFoldersFindImagesByNameWithoutExtension) {
  ASSERT_TRUE((Image{1, 1, {1, 2, 3, 4}}.SavePng(folder_ / "textures" / "Stripes.png")));
  std::ofstream(folder_ / "textures" / "Notes.txt") << "not an image";
  World world(WorldSettings{folder_, {}});
  EXPECT_EQ(world.resources().FindImage("Stripes"), folder_ / "textures" / "Stripes.png");
  // The lookup key is the file name without its extension, so the full file name finds nothing.
  EXPECT_EQ(world.resources().FindImage("Stripes.png"), std::nullopt);
  // The text file sits in the same folder, but its extension keeps it out of the image lookup.
  EXPECT_EQ(world.resources().FindImage("Notes"), std::nullopt);
  // Images are not assets: a JSON lookup does not see them
  EXPECT_FALSE(world.resources().Exists("Stripes"));
}

}  // namespace
}  // namespace engine
