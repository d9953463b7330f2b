#include "app/game_runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "actors/game_manager.h"
#include "app/level_file.h"
#include "app/script.h"
#include "app/state_dump.h"
#include "composition/register_game.h"
#include "engine/platform/window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/scene/object_path.h"
#include "services/services_config.h"
#include "services/tracking/analytics_consent.h"
#include "services/tracking/tracking_manager.h"
#include "ui/debug/hack_game.h"
#include "ui/ui_manager.h"
#include "vocabulary/collision_tags.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// The steady clock is not moved by changes to the system time, so the measured spans cannot turn
// negative.
double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

GameRunner::GameRunner(Options options, const std::atomic<bool>* quitRequested)
    : options_(std::move(options)), quitRequested_(quitRequested) {}

// Also covers a run that never reached Finish; after Finish the renderer and window are already
// gone and their resets do nothing.
GameRunner::~GameRunner() {
  // The GL renderer ends before its window; the world must not keep drawing with it
  if (glRenderer_) UseRenderer(&nullRenderer_);
  glRenderer_.reset();
  window_.reset();
  sceneState_.Dispose();
  // The recorder writes into the world's log, so it goes first
  recorder_.reset();
  services_.reset();
  world_.reset();
}

bool GameRunner::Start() {
  engine::Log::SetConsoleLevel(options_.logLevel);

  engine::WorldSettings settings;
  settings.contentDir = options_.contentDir;
  settings.dataDir = options_.dataDir;
  world_ = std::make_unique<engine::World>(settings);
  world_->random().InitState(options_.seed);
  UseRenderer(&nullRenderer_);
  input_ = std::make_unique<engine::InputRouter>(*world_);
  RegisterGame(*world_);

  if (!options_.eventsFile.empty() && !world_->events().Open(options_.eventsFile)) return false;
  recorder_ = std::make_unique<EventRecorder>(*world_);
  sceneState_ = world_->messages().Subscribe<StateScene>(
      [this](const StateScene& state) { onMainScreen_ = state == StateScene::Main; });

  if (!options_.scriptFile.empty()) {
    ScriptParseResult parsed = LoadScript(options_.scriptFile);
    if (!parsed.errors.empty()) {
      for (const std::string& error : parsed.errors) engine::Log::Error(error);
      return false;
    }
    script_.emplace(std::move(parsed.commands), scriptActions_, options_.scriptFile.string());
  }

  if (!options_.levelFile.empty()) {
    levelFile_ = LoadLevelFile(*world_, options_.levelFile);
    if (!levelFile_ || !CheckLevelTemplate(*world_, *levelFile_)) return false;
  }

  StartServices();
  world_->scenes().sceneLoaded.Add(this, 0, [this](engine::Scene& scene) { OnSceneLoaded(scene); });
  if (!options_.recordFile.empty()) {
    inputRecorder_ = std::make_unique<InputRecorder>(kStep);
    if (!inputRecorder_->Open(options_.recordFile)) return false;
  }
  return world_->scenes().LoadScene(SceneIndex::Loading) != nullptr;
}

void GameRunner::StartRecording() {
  // The header carries the command that replays the run. With the recording in run.txt, level 3
  // and seed 7 it reads "--script run.txt --level 3 --seed 7"; a level file goes in before the
  // seed. Without a player profile the level is left out.
  std::string replay = fmt::format("--script {}", options_.recordFile.string());
  std::string progress = "no saved progress";
  if (auto manager = GameManager::Instance(); manager && manager->PlayerProfile) {
    const auto& profile = manager->PlayerProfile->ResourceProfile;
    replay += fmt::format(" --level {}", profile.Level);
    progress = fmt::format("level {} with {} gold", profile.Level, profile.Gold);
  }
  if (!options_.levelFile.empty()) {
    replay += fmt::format(" --level-file {}", options_.levelFile.string());
  }
  replay += fmt::format(" --seed {}", options_.seed);
  const std::string header = fmt::format(
      "Inputs recorded by crew-escape --record, starting at {}.\n"
      "Play them back from the same progress (a fresh --data-dir for 0 gold) with:\n"
      "  crew-escape {}",
      progress, replay);
  inputRecorder_->Begin(steps_, header);
}

namespace {

// A relative file:// address, in the content or on the command line, names a file of the
// content folder
std::string InContent(const std::string& url, const std::filesystem::path& contentDir) {
  constexpr std::string_view kFile = "file://";
  if (!url.starts_with(kFile)) return url;
  const std::filesystem::path path = url.substr(kFile.size());
  return path.is_relative() ? std::string(kFile) + (contentDir / path).string() : url;
}

// The timeout of every service request, from the content's seconds; out of range (a wait that
// could not be counted, or none at all) is a content error and the default stays
std::chrono::milliseconds RequestTimeout(float seconds, std::chrono::milliseconds fallback,
                                         const std::filesystem::path& file) {
  constexpr float kShortest = 0.1f;
  constexpr float kLongest = 3600.0f;
  if (seconds >= kShortest && seconds <= kLongest) {
    return std::chrono::milliseconds(std::lround(seconds * 1000.0f));
  }
  engine::Log::Error(fmt::format(
      "{}: timeoutSeconds: expected seconds from {} to {}, got {}; the default {} s is used",
      file.string(), kShortest, kLongest, seconds,
      std::chrono::duration<double>(fallback).count()));
  return fallback;
}

}  // namespace

void GameRunner::StartServices() {
  const bool collect =
      !options_.noAnalytics && Orvane::Tracking::AnalyticsConsent::Read(world_->prefs());
  sdk::ServicesSettings settings;
  settings.dataDir = options_.dataDir;
  settings.collectionEnabled = collect;
  if (world_->resources().Exists("ServicesConfig")) {
    if (auto* config = world_->resources().Load<ServicesConfig>("ServicesConfig")) {
      settings.remoteConfigUrl = InContent(config->remoteConfigUrl, options_.contentDir);
      settings.collectorUrl = config->analyticsCollectorUrl;
      settings.socialAppId = config->socialAppId;
      settings.timeout = RequestTimeout(config->timeoutSeconds, settings.timeout,
                                        world_->resources().FileOf("ServicesConfig"));
    }
  }
  if (options_.remoteConfigUrl) {
    settings.remoteConfigUrl = InContent(*options_.remoteConfigUrl, options_.contentDir);
  }
  if (options_.analyticsUrl) settings.collectorUrl = *options_.analyticsUrl;
  services_ = std::make_unique<sdk::Services>(settings, *world_);
  Orvane::Tracking::TrackingManager::SetEnableUserDataCollected(collect);
}

void GameRunner::OnSceneLoaded(engine::Scene& scene) {
  if (scene.buildIndex != SceneIndex::Main) return;
  gameSceneLoaded_ = true;
  auto manager = GameManager::Instance();
  if (levelFile_) {
    if (!manager || !manager->LevelData) {
      engine::Log::Error("The game scene has no GameManager with LevelData to play the level file");
      // Makes Finish return exit code 1 although the run ends through an ordinary quit.
      failed_ = true;
      Quit();
      return;
    }
    // Replaces the whole list, so the file's level is the only one left to play.
    manager->LevelData->Levels = {levelFile_};
  }
  // The scene is awake but nothing has started: the level to play can still be chosen
  if (options_.level && manager && manager->PlayerProfile) {
    manager->PlayerProfile->ResourceProfile.Level = *options_.level;
  }
  if (options_.debug) {
    for (HackGame* panel : world_->FindObjectsOfType<HackGame>(true))
      panel->gameObject().SetActive(true);
  }
  // Comes last so that the header reads the level number after the --level override above.
  if (inputRecorder_) StartRecording();
}

void GameRunner::HandlePointer(const engine::PointerEvent& event) {
  if (inputRecorder_) inputRecorder_->Pointer(steps_, event);
  input_->HandlePointer(event);
}

void GameRunner::HandleKey(engine::Key key, bool down) {
  if (inputRecorder_) inputRecorder_->Key(steps_, key, down);
  // A keyboard player starts with the first steering key, as a tap on play would; M only mutes,
  // and the debug panel's key leaves the main screen up
  if (down && onMainScreen_ && key != engine::Key::M && key != engine::Key::F1) {
    if (auto ui = UIManager::Instance(); ui && ui->MainPanel) ui->MainPanel->TapToplay();
  }
  input_->SetKey(key, down);
}

void GameRunner::HoldJoystick(glm::vec2 axes) {
  if (inputRecorder_) inputRecorder_->HoldJoystick(steps_, axes);
  input_->HoldJoystick(axes);
}

void GameRunner::ReleaseJoystick() {
  if (inputRecorder_) inputRecorder_->ReleaseJoystick(steps_);
  input_->ReleaseJoystick();
}

std::string GameRunner::Tap(std::string_view path) {
  engine::GameObject* object = engine::FindObjectByPath(*world_, path);
  const engine::TapResult result = input_->ui().Tap(object);
  if (result != engine::TapResult::Clicked) return std::string(engine::Describe(result));
  // Only a tap that clicked is recorded; a failed one returns its reason and leaves no trace in
  // the replay.
  if (inputRecorder_) inputRecorder_->Tap(steps_, path);
  return {};
}

void GameRunner::Pause(bool paused) {
  // A repeated request for the same state is dropped, so the world, the log and the recording see
  // each change once.
  if (paused == paused_) return;
  if (inputRecorder_) inputRecorder_->Pause(steps_, paused);
  paused_ = paused;
  world_->events().Emit("app_pause", {{"paused", paused}});
  world_->SendApplicationPause(paused);
  // Runs after the world was told of the pause, since the game saves in response to that message;
  // a resume does not call it.
  if (paused && saved_) saved_();
}

void GameRunner::Quit() {
  // ShouldStop calls this again on each check once a limit is reached, and only the first call may
  // notify and save. The flag goes up before the messages, so a handler that quits again returns
  // here.
  if (quitting_) return;
  quitting_ = true;
  if (inputRecorder_) inputRecorder_->Quit(steps_);
  world_->SendApplicationQuit();
  world_->events().Emit("app_quit");
  if (saved_) saved_();
}

bool GameRunner::Screenshot(const std::filesystem::path& path) {
  return renderer_->SaveScreenshot(path);
}

void GameRunner::Step(bool draw) {
  auto start = Clock::now();
  // Counted before the script runs below, so the first step hands it 1/60 s and step 60 hands it 1
  // s.
  ++steps_;
  if (!paused_) {
    input_->Update();
    world_->Step(static_cast<float>(kStep), draw);
    // Stays unchanged while paused, which tells Frame that there is no new picture to present.
    if (draw) ++drawnFrames_;
    if (draw && options_.stats) renderStats_.push_back(renderer_->LastFrameStats());
  }
  // Counted in the runner's steps, so a wait ends while the game is paused too
  if (script_ && gameSceneLoaded_) script_->Step(static_cast<double>(steps_) * kStep);
  // Kept only for --stats: a long run would otherwise grow the list without end
  if (options_.stats) stepMilliseconds_.push_back(SecondsSince(start) * 1000.0);
}

bool GameRunner::QuitRequested() const {
  return quitRequested_ && quitRequested_->load();
}

bool GameRunner::ShouldStop() {
  if (QuitRequested()) Quit();
  if (options_.frames > 0 && steps_ >= options_.frames) Quit();
  return quitting_;
}

bool GameRunner::OpenWindow() {
  window_ = std::make_unique<engine::Window>();
  if (!window_->Open({})) {
    engine::Log::Error(
        "No window could be opened: is there a display? Play in a virtual one with "
        "'Xvfb :99 -screen 0 540x960x24 & DISPLAY=:99 crew-escape', or without a window with "
        "--headless and --script FILE");
    return false;
  }
  glRenderer_ = std::make_unique<engine::GlRenderer>(*window_);
  if (!glRenderer_->ok()) return false;
  UseRenderer(glRenderer_.get());
  windowHandlers_ = {[this](bool paused) { Pause(paused); }, [this] { Quit(); },
                     [this](const engine::PointerEvent& event) { HandlePointer(event); },
                     [this](engine::Key key, bool down) { HandleKey(key, down); },
                     [this](const engine::TextInputEvent& typed) { input_->HandleText(typed); }};
  // Sound is for players: headless runs open no device and only keep the record of it
  world_->audio().OpenDevice();
  // Run has already set the start time; a host that calls OpenWindow directly gets it here.
  if (start_ == Clock::time_point{}) start_ = Clock::now();
  // The first step is due at once
  next_ = Clock::now();
  return true;
}

bool GameRunner::Frame() {
  if (ShouldStop()) return false;
  const auto step =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kStep));
  // The count of due steps below takes the whole steps since next_ plus the one due at next_
  // itself. When next_ lies 40 ms back, 40 / 16.67 gives 2 whole steps, so 3 are due.
  const auto now = Clock::now();
  // A display faster than the steps calls again before one is due
  long long due = now < next_ ? 0 : 1 + (now - next_) / step;
  // With 12 steps due, 7 are dropped and 5 remain, and next_ moves to 4 steps before now. After
  // the 5 steps below it stands one step after now, so the lost time is not owed again.
  if (due > kMaxCatchUpSteps) {
    droppedSteps_ += due - kMaxCatchUpSteps;
    due = kMaxCatchUpSteps;
    next_ = now - (due - 1) * step;
  }
  const long long drawn = drawnFrames_;
  for (long long i = 0; i < due && !ShouldStop(); ++i) {
    // Only the last step of the batch draws, as the earlier pictures would never be shown. A quit
    // in the middle of the batch ends it without a drawing.
    Step(i == due - 1);
    next_ += step;
  }
  // Skips the swap when no step was due or the game is paused.
  if (drawnFrames_ > drawn) {
    window_->Present();
    if (options_.stats) displayedMilliseconds_.push_back(SecondsSince(now) * 1000.0);
  }
  // What comes in now reaches the world before its next step, where a script's input does
  window_->PollEvents(windowHandlers_);
  return !ShouldStop();
}

void GameRunner::RunWindowed() {
  while (Frame()) {
    // Sleeps up to the next due step; when the loop is behind, it goes straight on to catch up.
    if (Clock::now() < next_) std::this_thread::sleep_until(next_);
  }
}

int GameRunner::Run() {
  start_ = Clock::now();
  if (options_.headless) {
    while (!ShouldStop()) {
      // Game time stands still while a download is on its way, as it would for a frame that
      // waited for it: the same inputs give the same frames whatever the network's speed. A
      // quit does not wait for it.
      while (services_->remoteConfig().Downloading() && !QuitRequested()) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      Step(true);
    }
  } else {
    if (!OpenWindow()) return 1;
    RunWindowed();
  }
  return Finish();
}

int GameRunner::Finish() {
  bool failed = false;
  world_->audio().CloseDevice();
  if (!options_.screenshotFile.empty()) failed = !Screenshot(options_.screenshotFile);
  // The GL renderer ends with its window; the world must not keep drawing with it
  UseRenderer(&nullRenderer_);
  glRenderer_.reset();
  window_.reset();
  if (!options_.dumpStateFile.empty() && !WriteGameState(options_.dumpStateFile)) failed = true;
  wallSeconds_ = SecondsSince(start_);
  if (options_.stats) PrintStats();
  // An event log or a recording cut short by a write error fails the run, as the state file does
  if (inputRecorder_ && !inputRecorder_->Complete()) failed = true;
  if (!world_->events().Close()) failed = true;
  return failed || failed_ ? 1 : 0;
}

void GameRunner::UseRenderer(engine::Renderer* renderer) {
  // The runner keeps its own pointer for statistics and screenshots while the world draws with the
  // other; setting both here keeps them the same. The world must already exist.
  renderer_ = renderer;
  world_->SetRenderer(renderer);
}

namespace {

// The value at share `p` of the sorted values, 0 for none
template <class T>
T Percentile(const std::vector<T>& sorted, double p) {
  if (sorted.empty()) return T{};
  // Adding 0.5 rounds to the nearest index. For 5 values and p 0.5 it is 2 + 0.5, cut to index 2,
  // the middle one; for 4 values it is 1.5 + 0.5, index 2, the upper of the two middle ones. The
  // share must lie between 0 and 1 to stay inside the list.
  return sorted[static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5)];
}

template <class T>
double Mean(const std::vector<T>& values) {
  double sum = 0.0;
  for (T value : values) sum += static_cast<double>(value);
  // An empty list gives 0 instead of a division by zero.
  return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

// One figure of every drawn frame
std::vector<long long> Figures(const std::vector<engine::RenderStats>& frames,
                               long long (*figure)(const engine::RenderStats&)) {
  std::vector<long long> values;
  values.reserve(frames.size());
  for (const engine::RenderStats& frame : frames) values.push_back(figure(frame));
  return values;
}

// "mean M, p50 A, p99 B"
std::string Spread(std::vector<long long> values) {
  // Sorts its own copy, as the list is taken by value; Percentile needs sorted input.
  std::sort(values.begin(), values.end());
  return fmt::format("mean {:.1f}, p50 {}, p99 {}", Mean(values), Percentile(values, 0.5),
                     Percentile(values, 0.99));
}

}  // namespace

void GameRunner::PrintStats() const {
  // Sorted as a copy, since this method is const and the samples stay in the order they were
  // taken.
  std::vector<double> sorted = stepMilliseconds_;
  std::sort(sorted.begin(), sorted.end());
  // The first two figures come from the world, which stands still in a pause, while the wall time
  // runs on; a paused run therefore shows a gap between them.
  fmt::print("frames: {}\nsimulated: {:.3f} s\nwall: {:.3f} s\n", world_->time().frameCount,
             world_->time().time, wallSeconds_);
  if (!options_.headless) {
    fmt::print("drawn: {}\nsteps dropped after slow frames: {}\n", drawnFrames_, droppedSteps_);
  }
  fmt::print("frame ms: p50 {:.3f}, p90 {:.3f}, p99 {:.3f}, max {:.3f}\n", Percentile(sorted, 0.5),
             Percentile(sorted, 0.9), Percentile(sorted, 0.99),
             sorted.empty() ? 0.0 : sorted.back());
  // The figures below describe a window's frames; the displayed times are gathered only in Frame,
  // which headless runs do not use.
  if (options_.headless) return;
  std::vector<double> displayed = displayedMilliseconds_;
  std::sort(displayed.begin(), displayed.end());
  fmt::print("displayed frame ms: mean {:.3f}, p50 {:.3f}, p99 {:.3f}\n", Mean(displayed),
             Percentile(displayed, 0.5), Percentile(displayed, 0.99));
  using Stats = engine::RenderStats;
  const auto& frames = renderStats_;
  fmt::print("draw calls: {}\n",
             Spread(Figures(frames, [](const Stats& s) { return s.drawCalls; })));
  fmt::print("state changes: {}\n",
             Spread(Figures(frames, [](const Stats& s) { return s.stateChanges(); })));
  fmt::print(
      "state changes by kind (mean): programs {:.1f}, textures {:.1f}, vertex arrays {:.1f}, "
      "blending {:.1f}\n",
      Mean(Figures(frames, [](const Stats& s) { return s.programBinds; })),
      Mean(Figures(frames, [](const Stats& s) { return s.textureBinds; })),
      Mean(Figures(frames, [](const Stats& s) { return s.vertexArrayBinds; })),
      Mean(Figures(frames, [](const Stats& s) { return s.blendChanges; })));
  fmt::print("triangles: {}\n",
             Spread(Figures(frames, [](const Stats& s) { return s.triangles; })));
}

}  // namespace app
