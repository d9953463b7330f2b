// The game itself in a real window: it must draw its level, not a blank frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "app/game_runner.h"
#include "core/events/event_manager.h"
#include "engine/image.h"
#include "engine/message_broker.h"
#include "support/virtual_display.h"

namespace {

// Distinct colours, coarsely binned, and whether any pixel is of the kind asked for
struct Palette {
  size_t colours = 0;
  bool found = false;
};
Palette Inspect(const engine::Image& image, const std::function<bool(int, int, int)>& wanted) {
  std::set<std::tuple<int, int, int>> colours;
  Palette palette;
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    int r = image.pixels[i], g = image.pixels[i + 1], b = image.pixels[i + 2];
    colours.emplace(r / 8, g / 8, b / 8);
    palette.found = palette.found || wanted(r, g, b);
  }
  palette.colours = colours.size();
  return palette;
}

TEST(WindowedGameTest, TheFirstLevelIsDrawn) {
  std::string whyNot;
  auto display = test_support::VirtualDisplay::Open(whyNot);
  if (!display) GTEST_SKIP() << "Skipped: " << whyNot;
  engine::MessageBroker::Default().Clear();
  Orvane::Core::Runtime::EventManager::EventManager::Instance().Clear();

  auto folder = std::filesystem::temp_directory_path() /
                ("crew-escape-windowed-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  app::Options options;
  options.frames = 15;
  options.dataDir = folder / "data";
  options.contentDir = CREW_ESCAPE_CONTENT_DIR;
  options.screenshotFile = folder / "frame.png";
  {
    app::GameRunner runner(options);
    ASSERT_TRUE(runner.Start());
    ASSERT_EQ(runner.Run(), 0);
  }
  auto image = engine::Image::Load(options.screenshotFile);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 540);
  EXPECT_EQ(image->height, 960);
  // Floor, walls, shadows and the coloured crewmates: a drawn level has many colours
  const Palette palette =
      Inspect(*image, [](int r, int g, int b) { return r > 200 && g < 160 && b > 120 && b < 230; });
  EXPECT_GT(palette.colours, 50u);
  EXPECT_TRUE(palette.found) << "the pink crewmate of the first level";
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// The screens a player sees in one level, shot from a real window: the main panel, the HUD in
// play and the level-complete panel
TEST(WindowedGameTest, TheMainPanelTheHudAndTheLevelCompletePanelAreDrawn) {
  std::string whyNot;
  auto display = test_support::VirtualDisplay::Open(whyNot);
  if (!display) GTEST_SKIP() << "Skipped: " << whyNot;
  engine::MessageBroker::Default().Clear();
  Orvane::Core::Runtime::EventManager::EventManager::Instance().Clear();

  auto folder = std::filesystem::temp_directory_path() /
                ("crew-escape-screens-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto shot = [&](const char* name) { return (folder / name).string(); };
  app::Options options;
  options.dataDir = folder / "data";
  options.contentDir = CREW_ESCAPE_CONTENT_DIR;
  options.scriptFile = folder / "screens.script";
  std::ofstream(options.scriptFile)
      << "wait 0.5\nscreenshot " << shot("main.png")
      << "\ntap MainPanel/Play\ngoto-object Crewmate1\nscreenshot " << shot("hud.png")
      << "\ngoto-object Crewmate2\ngoto-object Crewmate3\ngoto-object Spaceship\nwait 3"
         "\nscreenshot "
      << shot("complete.png") << "\nquit\n";
  {
    app::GameRunner runner(options);
    ASSERT_TRUE(runner.Start());
    ASSERT_EQ(runner.Run(), 0);
  }
  struct Screen {
    const char* file;
    const char* feature;
    std::function<bool(int, int, int)> wanted;
  };
  const Screen screens[] = {
      {"main.png", "the golden title",
       [](int r, int g, int b) { return r > 230 && g > 180 && g < 225 && b < 80; }},
      {"hud.png", "the blue skip control",
       [](int r, int g, int b) { return r < 110 && g > 120 && g < 160 && b > 220; }},
      {"complete.png", "the green ribbon",
       [](int r, int g, int b) { return r < 100 && g > 180 && b < 110; }},
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.file);
    auto image = engine::Image::Load(folder / screen.file);
    ASSERT_TRUE(image);
    const Palette palette = Inspect(*image, screen.wanted);
    EXPECT_GT(palette.colours, 50u) << "not a blank frame";
    EXPECT_TRUE(palette.found) << screen.feature;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
