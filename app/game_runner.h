// Runs the game: sets up the world from the options, loads the game scene and drives frames,
// headless on a fixed step or in a window in real time, until a quit.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "app/event_recorder.h"
#include "app/game_script_actions.h"
#include "app/options.h"
#include "app/script_player.h"
#include "engine/platform/input_router.h"
#include "engine/render/null_renderer.h"
#include "engine/world.h"
#include "sdk/services.h"

namespace app {

class GameRunner {
 public:
  static constexpr float kHeadlessStep = 1.0f / 60.0f;

  // `quitRequested` is raised from outside (a signal handler) and honoured between frames
  explicit GameRunner(Options options, const std::atomic<bool>* quitRequested = nullptr);
  ~GameRunner();

  // Loads content and the game scene; false when the game cannot start
  bool Start();
  // Runs until a quit; returns the process exit code
  int Run();

  engine::World& world() { return *world_; }
  // Where pointer, key and joystick input enters the game, from the window or a script
  engine::InputRouter& input() { return *input_; }
  // Saves the last drawn frame as PNG; false, with the error logged, headless or on failure
  bool Screenshot(const std::filesystem::path& path);
  bool Quitting() const { return quitting_; }
  void Pause(bool paused);
  void Quit();
  // Input from the window or a script
  void HandlePointer(const engine::PointerEvent& event);
  void HandleKey(engine::Key key, bool down);

 private:
  // Puts the --level-file template and the --level number in place once the game scene woke
  void OnSceneLoaded(engine::Scene& scene);
  void StartServices();
  void Frame(float delta);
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
  GameScriptActions scriptActions_{*this};
  std::optional<ScriptPlayer> script_;
  bool quitting_ = false;
  bool onMainScreen_ = false;
  engine::Subscription sceneState_;
  std::vector<double> frameMilliseconds_;
  double wallSeconds_ = 0.0;
};

}  // namespace app
