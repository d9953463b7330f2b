// Runs the game: sets up the world from the options, loads the game scene and drives it in
// fixed steps of 1/60 s until a quit. Headless it steps as fast as it can; in a window it keeps
// to the clock, catching up after a slow frame by a few steps at most and drawing once per
// displayed frame, so the same input gives the same game on any machine. Input reaches the
// world before each step. While the application is paused the world does not step at all; the
// runner's own steps go on, so a script's waits and --frames still count.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/event_recorder.h"
#include "app/game_script_actions.h"
#include "app/input_recorder.h"
#include "app/options.h"
#include "app/script_player.h"
#include "engine/platform/input_router.h"
#include "engine/platform/window.h"
#include "engine/render/null_renderer.h"
#include "engine/world.h"
#include "sdk/services.h"

namespace engine {
class GlRenderer;
}

namespace app {

class GameRunner {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  // Steps a window may take in one displayed frame to catch up; time beyond them is dropped,
  // and the game runs slower than the clock for a moment instead of stalling to catch up
  static constexpr int kMaxCatchUpSteps = 5;

  // `quitRequested` is raised from outside (a signal handler) and honoured between frames
  explicit GameRunner(Options options, const std::atomic<bool>* quitRequested = nullptr);
  ~GameRunner();

  // Loads content and the game scene; false when the game cannot start
  bool Start();
  // Runs until a quit; returns the process exit code
  int Run();
  // The same run in pieces, for a host that owns the loop (a browser page's frame callback):
  // opens the window (false when it cannot), then one displayed frame per call, with the steps
  // the clock owes, until it returns false at a quit; Finish ends the run with Run's exit code
  bool OpenWindow();
  bool Frame();
  int Finish();
  // Called once the game saved on a pause or a quit, for storage that needs a flush of its own
  void OnSaved(std::function<void()> saved) { saved_ = std::move(saved); }

  engine::World& world() { return *world_; }
  // Where pointer, key and joystick input enters the game, from the window or a script
  engine::InputRouter& input() { return *input_; }
  // Saves the last drawn frame as PNG; false, with the error logged, headless or on failure
  bool Screenshot(const std::filesystem::path& path);
  bool Quitting() const { return quitting_; }
  void Pause(bool paused);
  void Quit();
  // Input from the window or a script, recorded with --record
  void HandlePointer(const engine::PointerEvent& event);
  void HandleKey(engine::Key key, bool down);
  void HoldJoystick(glm::vec2 axes);
  void ReleaseJoystick();
  // Clicks the UI control at the object path; why it could not, empty when it did
  std::string Tap(std::string_view path);

 private:
  // Puts the --level-file template and the --level number in place once the game scene woke
  void OnSceneLoaded(engine::Scene& scene);
  void StartServices();
  // One step of the runner: input and a world step unless paused, then the script
  void Step(bool draw);
  void RunWindowed();
  // A signal asked to quit
  bool QuitRequested() const;
  // Quits when a signal or --frames asks to; true once quitting
  bool ShouldStop();
  // Writes the recording's header; inputs are kept from here on, where a script's playback starts
  void StartRecording();
  void UseRenderer(engine::Renderer* renderer);
  void PrintStats() const;

  Options options_;
  const std::atomic<bool>* quitRequested_;
  std::unique_ptr<engine::World> world_;
  // Posts into the world's queue, so it goes before the world
  std::unique_ptr<sdk::Services> services_;
  engine::Template* levelFile_ = nullptr;
  // The script plays from the game scene's first frame; the boot is not scripted
  bool gameSceneLoaded_ = false;
  bool failed_ = false;
  std::unique_ptr<engine::InputRouter> input_;
  // Headless runs, and windowed ones before the window opens and after it closes, draw nothing
  engine::NullRenderer nullRenderer_;
  engine::Renderer* renderer_ = &nullRenderer_;
  std::unique_ptr<EventRecorder> recorder_;
  std::unique_ptr<InputRecorder> inputRecorder_;
  GameScriptActions scriptActions_{*this};
  std::optional<ScriptPlayer> script_;
  bool quitting_ = false;
  bool paused_ = false;
  long long steps_ = 0;
  bool onMainScreen_ = false;
  engine::Subscription sceneState_;
  std::vector<double> stepMilliseconds_;
  // Per drawn frame, for --stats in a window: what the renderer drew, and the whole displayed
  // frame's time (its steps, the drawing and the swap)
  std::vector<engine::RenderStats> renderStats_;
  std::vector<double> displayedMilliseconds_;
  long long drawnFrames_ = 0;
  // Steps a slow window dropped beyond its catch-up
  long long droppedSteps_ = 0;
  double wallSeconds_ = 0.0;
  std::chrono::steady_clock::time_point start_;
  // When the next step of a windowed run is due
  std::chrono::steady_clock::time_point next_;
  std::unique_ptr<engine::Window> window_;
  engine::Window::Handlers windowHandlers_;
  std::unique_ptr<engine::GlRenderer> glRenderer_;
  std::function<void()> saved_;
};

}  // namespace app
