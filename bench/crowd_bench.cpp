// A headless frame of a level whose crowd of 50 followers is being steered: the game's whole
// per-frame cost with physics, follow steps and animation.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "actors/game_manager.h"
#include "actors/level_controller.h"
#include "composition/register_game.h"
#include "engine/base/log.h"
#include "engine/base/message_broker.h"
#include "engine/scene/template.h"
#include "engine/ui/virtual_joystick.h"
#include "engine/world.h"
#include "game/game_controller.h"
#include "support/steered_crowd.h"
#include "vocabulary/collision_tags.h"

namespace {

// Followers in a grid around the marker, all listed on the level
nlohmann::json CrowdLevel(int followers) {
  nlohmann::json children = nlohmann::json::array();
  children.push_back({{"instance", "Floor"}, {"name", "Floor"}, {"scale", {60, 1, 60}}});
  children.push_back({{"instance", "Crowd"}, {"name", "Crowd"}});
  nlohmann::json names = nlohmann::json::array();
  for (int i = 0; i < followers; ++i) {
    std::string name = "Crewmate" + std::to_string(i);
    names.push_back(name);
    children.push_back({{"instance", "Crewmate_Hong"},
                        {"name", name},
                        {"position", {(i % 10) * 1.2 - 5.4, 0, (i / 10) * 1.2 - 6.0}}});
  }
  nlohmann::json level = {
      {"name", "CrowdLevel"},
      {"components",
       {{{"type", "LevelController"}, {"Crewmates", names}, {"CrowdController", "Crowd"}}}},
      {"children", children}};
  return nlohmann::json::array({level});
}

void BM_SteeredCrowdFrame(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  const int followers = static_cast<int>(state.range(0));
  engine::World world({CREW_ESCAPE_CONTENT_DIR, {}});
  RegisterGame(world);
  engine::VirtualJoystick* joystick = &PlaySteeredCrowd(world, CrowdLevel(followers), "CrowdLevel");
  float angle = 0.0f;
  for (auto _ : state) {
    // Circle around so the crowd keeps moving without reaching a wall
    angle += 0.01f;
    joystick->Drag(
        {std::cos(angle) * joystick->ScreenRadius(), std::sin(angle) * joystick->ScreenRadius()});
    world.Step(1.0f / 60.0f);
  }
  const auto& current = *GameController::Instance()->CurrentLevel;
  if (current.TotalCrewmateSelect != followers) state.SkipWithError("followers were lost");
}
BENCHMARK(BM_SteeredCrowdFrame)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
