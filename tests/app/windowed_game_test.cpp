// The game itself in a real window: it must draw its level, not a blank frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <tuple>

#include "app/game_runner.h"
#include "core/events/event_manager.h"
#include "engine/image.h"
#include "engine/message_broker.h"
#include "support/virtual_display.h"

namespace {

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
  std::set<std::tuple<int, int, int>> colours;
  bool pink = false;
  for (size_t i = 0; i + 3 < image->pixels.size(); i += 4) {
    int r = image->pixels[i], g = image->pixels[i + 1], b = image->pixels[i + 2];
    colours.emplace(r / 8, g / 8, b / 8);
    pink = pink || (r > 200 && g < 160 && b > 120 && b < 230);
  }
  EXPECT_GT(colours.size(), 50u);
  EXPECT_TRUE(pink) << "the pink crewmate of the first level";
  std::filesystem::remove_all(folder);
}

}  // namespace
