#include "app/game_script_actions.h"

#include "actors/crowd_controller.h"
#include "actors/level_controller.h"
#include "app/game_runner.h"
#include "engine/scene/object_path.h"
#include "game/game_controller.h"

namespace app {
namespace {

glm::vec2 Ground(const engine::Transform& transform) {
  glm::vec3 position = transform.position();
  return {position.x, position.z};
}

LevelController* CurrentLevel() {
  auto controller = GameController::Instance();
  return controller ? controller->CurrentLevel.get() : nullptr;
}

}  // namespace

void GameScriptActions::Pause(bool paused) {
  runner_.Pause(paused);
}

void GameScriptActions::Quit() {
  runner_.Quit();
}

void GameScriptActions::Pointer(const engine::PointerEvent& event) {
  runner_.HandlePointer(event);
}

void GameScriptActions::Key(engine::Key key, bool down) {
  runner_.HandleKey(key, down);
}

void GameScriptActions::HoldJoystick(glm::vec2 axes) {
  runner_.input().HoldJoystick(axes);
}

void GameScriptActions::ReleaseJoystick() {
  runner_.input().ReleaseJoystick();
}

void GameScriptActions::Screenshot(const std::filesystem::path& file) {
  // A failure is logged; the script goes on
  runner_.Screenshot(file);
}

std::string GameScriptActions::Tap(std::string_view path) {
  engine::GameObject* object = engine::FindObjectByPath(runner_.world(), path);
  const engine::TapResult result = runner_.input().ui().Tap(object);
  if (result == engine::TapResult::Clicked) return {};
  return std::string(engine::Describe(result));
}

std::optional<glm::vec2> GameScriptActions::CrowdPosition() {
  LevelController* level = CurrentLevel();
  if (!level || !level->CrowdController) return std::nullopt;
  return Ground(level->CrowdController->transform());
}

std::optional<glm::vec2> GameScriptActions::ObjectPosition(std::string_view name) {
  LevelController* level = CurrentLevel();
  if (!level) return std::nullopt;
  const engine::GameObject* found = engine::FindObjectByPath(level->transform(), name);
  if (!found) return std::nullopt;
  return Ground(found->transform());
}

}  // namespace app
