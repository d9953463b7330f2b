// The game itself in a real window: it must draw its level, not a blank frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "app/game_runner.h"
#include "core/events/event_manager.h"
#include "engine/base/message_broker.h"
#include "engine/render/image.h"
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

// The game in a window on a display of its own (Xvfb when there is none), with a scratch folder
class WindowedGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    display_ = test_support::VirtualDisplay::Open(whyNot);
    if (!display_) GTEST_SKIP() << "Skipped: " << whyNot;
    engine::MessageBroker::Default().Clear();
    Orvane::Core::Runtime::EventManager::EventManager::Instance().Clear();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  app::Options Windowed() const {
    app::Options options;
    options.dataDir = folder_ / "data";
    options.contentDir = CREW_ESCAPE_CONTENT_DIR;
    return options;
  }
  void Play(const app::Options& options) {
    app::GameRunner runner(options);
    ASSERT_TRUE(runner.Start());
    ASSERT_EQ(runner.Run(), 0);
  }

  const std::filesystem::path folder_ = std::filesystem::temp_directory_path() /
                                        ("crew-escape-windowed-" + std::to_string(::getpid()));

 private:
  std::unique_ptr<test_support::VirtualDisplay> display_;
};

TEST_F(WindowedGameTest, TheFirstLevelIsDrawn) {
  app::Options options = Windowed();
  // Past the boot scene's one-second hold
  options.frames = 90 + 15;
  options.screenshotFile = folder_ / "frame.png";
  ASSERT_NO_FATAL_FAILURE(Play(options));
  auto image = engine::Image::Load(options.screenshotFile);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 540);
  EXPECT_EQ(image->height, 960);
  // Floor, walls, shadows and the coloured crewmates: a drawn level has many colours
  const Palette palette =
      Inspect(*image, [](int r, int g, int b) { return r > 200 && g < 160 && b > 120 && b < 230; });
  EXPECT_GT(palette.colours, 50u);
  EXPECT_TRUE(palette.found) << "the pink crewmate of the first level";
}

// The screens a player sees in one level: the main panel, the HUD in play and the level-complete
// panel
TEST_F(WindowedGameTest, TheMainPanelTheHudAndTheLevelCompletePanelAreDrawn) {
  const auto shot = [&](const char* name) { return (folder_ / name).string(); };
  app::Options options = Windowed();
  options.scriptFile = folder_ / "screens.script";
  std::ofstream(options.scriptFile)
      << "wait 0.5\nscreenshot " << shot("main.png")
      << "\ntap MainPanel/Play\ngoto-object Crewmate1\nscreenshot " << shot("hud.png")
      << "\ngoto-object Crewmate2\ngoto-object Crewmate3\ngoto-object Spaceship\nwait 3"
         "\nscreenshot "
      << shot("complete.png") << "\nquit\n";
  ASSERT_NO_FATAL_FAILURE(Play(options));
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
    auto image = engine::Image::Load(folder_ / screen.file);
    ASSERT_TRUE(image);
    const Palette palette = Inspect(*image, screen.wanted);
    EXPECT_GT(palette.colours, 50u) << "not a blank frame";
    EXPECT_TRUE(palette.found) << screen.feature;
  }
}

}  // namespace
