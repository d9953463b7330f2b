// The game itself in a real window: it must draw its level, not a blank frame, and play to the
// mouse and the window's pause and close the way a player meets them.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>

#include "app/game_runner.h"
#include "core/events/event_manager.h"
#include "engine/base/preferences.h"
#include "engine/render/image.h"
#include "support/event_file.h"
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

// Input pushed into SDL's queue from the test's thread, where the mouse and the window system
// put theirs; the game's window polls it like any other
void PushMouse(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = SDL_BUTTON_LMASK;
  } else {
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
  }
  SDL_PushEvent(&event);
}

void PushWindowEvent(Uint8 change) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = change;
  SDL_PushEvent(&event);
}

void PushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

auto Field(const char* name, nlohmann::json value) {
  return [name, value](const nlohmann::json& event) { return event[name] == value; };
}

// The game in a window on a display of its own (Xvfb when there is none), with a scratch folder
class WindowedGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string whyNot;
    display_ = test_support::VirtualDisplay::Open(whyNot);
    if (!display_) GTEST_SKIP() << "Skipped: " << whyNot;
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
  // Plays in the window while `player` acts on the test's thread; the window is closed when
  // `player` is done, as a player closes it
  void PlayWhile(const app::Options& options, const std::function<void()>& player) {
    app::GameRunner runner(options);
    ASSERT_TRUE(runner.Start());
    std::thread thread([&] {
      // Input pushed before the window opens would be lost
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!SDL_WasInit(SDL_INIT_VIDEO) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      player();
      PushQuit();
    });
    const int exitCode = runner.Run();
    thread.join();
    EXPECT_EQ(exitCode, 0);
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

TEST_F(WindowedGameTest, StatsReportWhatTheRendererDrewPerFrame) {
  app::Options options = Windowed();
  options.frames = 90 + 15;
  options.stats = true;
  testing::internal::CaptureStdout();
  ASSERT_NO_FATAL_FAILURE(Play(options));
  const std::string printed = testing::internal::GetCapturedStdout();
  // "NAME: mean M, p50 A, p99 B": the p99, the frames with the level behind the main panel
  const auto p99 = [&printed](const std::string& name) {
    const size_t line = printed.find("\n" + name + ": mean ");
    const size_t at = printed.find("p99 ", line);
    if (line == std::string::npos || at == std::string::npos) return -1L;
    return std::stol(printed.substr(at + 4));
  };
  EXPECT_GT(p99("triangles"), 1000) << printed;
  // The first level's meshes drawn once per shared mesh and texture, shadows and UI included
  EXPECT_GT(p99("draw calls"), 0) << printed;
  EXPECT_LT(p99("draw calls"), 40) << printed;
  EXPECT_GE(p99("state changes"), p99("draw calls") / 2) << printed;
  EXPECT_NE(printed.find("\ndisplayed frame ms: mean "), std::string::npos) << printed;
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

// A player with a mouse: a click on the main panel, then a press low on the screen pushed
// forwards and held still until the level is won. The same run, recorded, plays back headless
// to the same event log.
TEST_F(WindowedGameTest, TheMouseAloneWinsALevelAndItsRecordingPlaysBackHeadless) {
  app::Options options = Windowed();
  options.levelFile =
      std::filesystem::path(CREW_ESCAPE_TEST_CONTENT_DIR) / "app" / "StraightRun.json";
  options.eventsFile = folder_ / "window.jsonl";
  options.recordFile = folder_ / "mouse.script";
  nlohmann::json won;
  ASSERT_NO_FATAL_FAILURE(PlayWhile(options, [&] {
    if (test_support::AwaitEvent(options.eventsFile, "level_loaded").is_null()) return;
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 700);
    PushMouse(SDL_MOUSEBUTTONUP, 270, 700);
    if (test_support::AwaitEvent(options.eventsFile, "state_scene", Field("value", "GamePlay"))
            .is_null()) {
      return;
    }
    // The main panel takes presses until the step after the tap; a player's second press
    // comes later than that
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 800);
    PushMouse(SDL_MOUSEMOTION, 270, 680);
    won = test_support::AwaitEvent(options.eventsFile, "panel_shown", Field("panel", "Completed"));
    PushMouse(SDL_MOUSEBUTTONUP, 270, 680);
  }));
  ASSERT_FALSE(won.is_null()) << "the level-complete panel opened";
  const auto events = test_support::ReadEvents(options.eventsFile);
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const auto& event) { return event["event"] == "crewmate_finished"; }),
            2);

  app::Options replay;
  replay.headless = true;
  replay.dataDir = folder_ / "replay-data";
  replay.contentDir = CREW_ESCAPE_CONTENT_DIR;
  replay.levelFile = options.levelFile;
  replay.scriptFile = options.recordFile;
  replay.eventsFile = folder_ / "replay.jsonl";
  ASSERT_NO_FATAL_FAILURE(Play(replay));
  EXPECT_EQ(test_support::ReadEvents(replay.eventsFile), events);
}

// Focus lost and minimised are pauses: the progress is saved and game time stands still however
// long the player is away; closing the window quits and saves
TEST_F(WindowedGameTest, FocusLossAndMinimisingPauseTheGameAndClosingTheWindowQuits) {
  app::Options options = Windowed();
  options.eventsFile = folder_ / "events.jsonl";
  struct Away {
    const char* what;
    Uint8 leave, back;
  };
  const Away aways[] = {{"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                        {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}};
  std::vector<std::pair<nlohmann::json, nlohmann::json>> pauses;
  ASSERT_NO_FATAL_FAILURE(PlayWhile(options, [&] {
    if (test_support::AwaitEvent(options.eventsFile, "level_loaded").is_null()) return;
    for (const Away& away : aways) {
      const size_t seen = test_support::ReadEvents(options.eventsFile).size();
      PushWindowEvent(away.leave);
      nlohmann::json paused =
          test_support::AwaitEvent(options.eventsFile, "app_pause", Field("paused", true), seen);
      // The player is away for a while, in real time
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      PushWindowEvent(away.back);
      nlohmann::json resumed =
          test_support::AwaitEvent(options.eventsFile, "app_pause", Field("paused", false), seen);
      pauses.emplace_back(paused, resumed);
    }
  }));
  ASSERT_EQ(pauses.size(), std::size(aways));
  for (size_t i = 0; i < pauses.size(); ++i) {
    SCOPED_TRACE(aways[i].what);
    const auto& [paused, resumed] = pauses[i];
    ASSERT_FALSE(paused.is_null());
    ASSERT_FALSE(resumed.is_null());
    EXPECT_EQ(resumed["frame"], paused["frame"]) << "no step while away";
    EXPECT_EQ(resumed["t"], paused["t"]) << "no game time while away";
  }
  const auto events = test_support::ReadEvents(options.eventsFile);
  std::vector<std::string> names;
  for (const auto& event : events) {
    if (event["event"] == "app_pause" || event["event"] == "record_saved" ||
        event["event"] == "app_quit") {
      names.push_back(event["event"]);
    }
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"app_pause", "record_saved", "app_pause", "app_pause",
                                      "record_saved", "app_pause", "record_saved", "app_quit"}))
      << "each pause saves, and so does closing the window";
  EXPECT_EQ(engine::Preferences(folder_ / "data" / "prefs.db").GetString("r_p", "(none)"),
            R"({"Gold":0,"Level":1})");
}

}  // namespace
