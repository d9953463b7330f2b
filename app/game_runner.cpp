#include "app/game_runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/level_file.h"
#include "app/script.h"
#include "app/state_dump.h"
#include "engine/base/random.h"
#include "engine/platform/window.h"
#include "engine/render/gl/gl_renderer.h"
#include "game/collision_tags.h"
#include "game/game_manager.h"
#include "game/register_types.h"
#include "ui/ui_manager.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

GameRunner::GameRunner(Options options, const std::atomic<bool>* quitRequested)
    : options_(std::move(options)), quitRequested_(quitRequested) {}

GameRunner::~GameRunner() {
  sceneState_.Dispose();
  // The recorder writes into the world's log, so it goes first
  recorder_.reset();
  world_.reset();
}

bool GameRunner::Start() {
  engine::Log::SetConsoleLevel(options_.logLevel);
  engine::Random::InitState(options_.seed);

  engine::WorldSettings settings;
  settings.contentDir = options_.contentDir;
  settings.dataDir = options_.dataDir;
  world_ = std::make_unique<engine::World>(settings);
  UseRenderer(&nullRenderer_);
  input_ = std::make_unique<engine::InputRouter>(*world_);
  RegisterGameTypes(world_->types());

  if (!options_.eventsFile.empty() && !world_->events().Open(options_.eventsFile)) return false;
  recorder_ = std::make_unique<EventRecorder>(world_->events());
  sceneState_ = engine::MessageBroker::Default().Subscribe<StateScene>(
      [this](const StateScene& state) { onMainScreen_ = state == StateScene::Main; });

  if (!options_.scriptFile.empty()) {
    ScriptParseResult parsed = LoadScript(options_.scriptFile);
    if (!parsed.error.empty()) {
      engine::Log::Error(parsed.error);
      return false;
    }
    script_.emplace(std::move(parsed.commands), scriptActions_, options_.scriptFile.string());
  }

  engine::Template* levelFile = nullptr;
  if (!options_.levelFile.empty()) {
    levelFile = LoadLevelFile(*world_, options_.levelFile);
    if (!levelFile) return false;
  }

  if (!world_->scenes().LoadScene(SceneIndex::Main)) return false;
  if (levelFile && !UseLevelFile(*levelFile)) return false;
  // The scene is awake but nothing has started: the level to play can still be chosen
  if (options_.level) {
    if (auto manager = GameManager::Instance(); manager && manager->PlayerProfile) {
      manager->PlayerProfile->ResourceProfile.Level = *options_.level;
    }
  }
  return true;
}

bool GameRunner::UseLevelFile(engine::Template& level) {
  auto manager = GameManager::Instance();
  if (!manager || !manager->LevelData) {
    engine::Log::Error("The game scene has no GameManager with LevelData to play the level file");
    return false;
  }
  if (!CheckLevelTemplate(*world_, level)) return false;
  manager->LevelData->Levels = {&level};
  return true;
}

void GameRunner::HandlePointer(const engine::PointerEvent& event) {
  input_->HandlePointer(event);
}

void GameRunner::HandleKey(engine::Key key, bool down) {
  // A keyboard player starts with the first steering key, as a tap on play would
  if (down && onMainScreen_) {
    if (auto ui = UIManager::Instance(); ui && ui->MainPanel) ui->MainPanel->TapToplay();
  }
  input_->SetKey(key, down);
}

void GameRunner::Pause(bool paused) {
  world_->events().Emit("app_pause", {{"paused", paused}});
  world_->SendApplicationPause(paused);
}

void GameRunner::Quit() {
  if (quitting_) return;
  quitting_ = true;
  world_->SendApplicationQuit();
  world_->events().Emit("app_quit");
}

bool GameRunner::Screenshot(const std::filesystem::path& path) {
  return renderer_->SaveScreenshot(path);
}

void GameRunner::Frame(float delta) {
  auto start = Clock::now();
  input_->Update();
  world_->Step(delta);
  if (script_) script_->Step(world_->time().time);
  // Kept only for --stats: a long run would otherwise grow the list without end
  if (options_.stats) frameMilliseconds_.push_back(SecondsSince(start) * 1000.0);
}

int GameRunner::Run() {
  auto start = Clock::now();
  auto shouldStop = [this] {
    if (quitRequested_ && quitRequested_->load()) Quit();
    if (options_.frames > 0 && world_->time().frameCount >= options_.frames) Quit();
    return quitting_;
  };

  bool failed = false;
  auto saveScreenshot = [&] {
    if (!options_.screenshotFile.empty()) failed = !Screenshot(options_.screenshotFile);
  };
  if (options_.headless) {
    while (!shouldStop()) Frame(kHeadlessStep);
    saveScreenshot();
  } else {
    engine::Window window;
    if (!window.Open({})) return 1;
    engine::GlRenderer renderer(window);
    if (!renderer.ok()) return 1;
    UseRenderer(&renderer);
    engine::Window::Handlers handlers{
        [this](bool paused) { Pause(paused); }, [this] { Quit(); },
        [this](const engine::PointerEvent& event) { HandlePointer(event); },
        [this](engine::Key key, bool down) { HandleKey(key, down); },
        [this](const engine::TextInputEvent& typed) { input_->HandleText(typed); }};
    auto last = Clock::now();
    while (!shouldStop()) {
      window.PollEvents(handlers);
      if (quitting_) break;
      auto now = Clock::now();
      float delta = static_cast<float>(std::chrono::duration<double>(now - last).count());
      last = now;
      Frame(delta);
      window.Present();
      // Vsync may be missing (software renderer); keep to about 60 frames a second
      auto frameEnd = now + std::chrono::microseconds(16667);
      if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
    }
    saveScreenshot();
    // The GL renderer ends with this scope; the world must not keep drawing with it
    UseRenderer(&nullRenderer_);
  }
  if (!options_.dumpStateFile.empty() && !WriteGameState(options_.dumpStateFile)) failed = true;
  wallSeconds_ = SecondsSince(start);
  if (options_.stats) PrintStats();
  world_->events().Close();
  return failed ? 1 : 0;
}

void GameRunner::UseRenderer(engine::Renderer* renderer) {
  renderer_ = renderer;
  world_->SetRenderer(renderer);
}

void GameRunner::PrintStats() const {
  std::vector<double> sorted = frameMilliseconds_;
  std::sort(sorted.begin(), sorted.end());
  auto percentile = [&sorted](double p) {
    if (sorted.empty()) return 0.0;
    size_t index = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[index];
  };
  fmt::print("frames: {}\nsimulated: {:.3f} s\nwall: {:.3f} s\n", world_->time().frameCount,
             world_->time().time, wallSeconds_);
  fmt::print("frame ms: p50 {:.3f}, p90 {:.3f}, p99 {:.3f}, max {:.3f}\n", percentile(0.5),
             percentile(0.9), percentile(0.99), sorted.empty() ? 0.0 : sorted.back());
}

}  // namespace app
