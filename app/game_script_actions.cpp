/*
 * Carries a script's commands into the running game and answers its questions about where things
 * are. Input, pause, quit and screenshots are handed to the runner, while the network and banner
 * commands go to the ad SDK and the ad manager directly. Before a tap or a pointer press, the code
 * works out whether a finger at that spot would really hit the target. Text results give the
 * reason for a failure and are empty on success; position queries give nullopt when there is
 * nothing to measure. The world, level and objects are looked up anew on each call, so nothing
 * here goes stale when a level is replaced.
 */
#include "app/game_script_actions.h"

#include "actors/crowd_controller.h"
#include "actors/level_controller.h"
#include "app/game_runner.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/object_path.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/game_controller.h"
#include "sdk/ads/ad_mediation_sdk.h"
#include "services/ads/ad_manager.h"

namespace app {
namespace {

// Drops the height: a transform at (3, 5, -2) gives (3, -2), so the result's y is the world's z.
glm::vec2 Ground(const engine::Transform& transform) {
  glm::vec3 position = transform.position();
  return {position.x, position.z};
}

// Why a finger pressing the middle of the control would not reach it; empty when it would. Only
// a control that takes presses is tested: the runner's tap names what else keeps it from input.
std::string Cover(engine::EventSystem& ui, const engine::GameObject& object) {
  const auto* control = object.GetComponent<engine::Selectable>();
  if (!control || !control->IsInteractable() ||
      !engine::CanvasGroup::EffectOn(object).blocksRaycasts) {
    return {};
  }
  const engine::UiLayout layout = engine::RectTransform::LayoutOf(object);
  // Without a canvas there is no screen point to test, so no cover is reported and the tap itself
  // decides.
  if (!layout.canvas) return {};
  const engine::Rect rect = layout.canvasRect();
  // The middle is taken in canvas units, x 100 and width 40 giving 120, and then converted,
  // because the raycast below works in screen coordinates.
  const glm::vec2 middle =
      layout.canvas->CanvasToScreen({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
  const engine::Graphic* hit = ui.Raycast(middle);
  // The controls are compared, not the graphics, so a hit on any graphic that resolves to this
  // control counts as reaching it.
  if (engine::EventSystem::ControlFor(hit) == control) return {};
  return hit ? "a press on it lands on '" + hit->name() + "'" : "a press on it reaches nothing";
}

// Null both when there is no game controller and when it has no current level, so callers need a
// single check.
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

void GameScriptActions::SetNetwork(bool on) {
  sdk::AdMediationSdk::Of(runner_.world()).SetNetworkReachable(on);
}

void GameScriptActions::ShowBanner(bool shown) {
  auto ads = Orvane::Ads::AdManager::Instance();
  // Without an ad manager the command does nothing, and the script is not told.
  if (!ads) return;
  if (shown) {
    ads->ShowBanner(Orvane::Ads::BannerPos::Bottom);
  } else {
    ads->HideBanner(Orvane::Ads::BannerPos::Bottom);
  }
}

void GameScriptActions::Pointer(const engine::PointerEvent& event) {
  runner_.HandlePointer(event);
}

void GameScriptActions::Key(engine::Key key, bool down) {
  runner_.HandleKey(key, down);
}

void GameScriptActions::HoldJoystick(glm::vec2 axes) {
  runner_.HoldJoystick(axes);
}

void GameScriptActions::ReleaseJoystick() {
  runner_.ReleaseJoystick();
}

void GameScriptActions::Screenshot(const std::filesystem::path& file) {
  // A failure is logged; the script goes on
  runner_.Screenshot(file);
}

std::string GameScriptActions::Tap(std::string_view path) {
  // A script sees what a player sees: a covered control, as under a full-screen ad, cannot be
  // tapped
  if (const engine::GameObject* object = engine::FindObjectByPath(runner_.world(), path)) {
    // The first reason found is returned and the control is not tapped. A path that finds no
    // object skips this test and still goes to the runner's tap, whose answer is returned.
    if (std::string why = Cover(runner_.input().ui(), *object); !why.empty()) return why;
  }
  return runner_.Tap(path);
}

// Finds where on the screen to press the object's collider. `point` is written once a camera shows
// the collider's centre, even if the press then turns out to be blocked, so it may be used only
// when the returned text is empty.
std::string GameScriptActions::ScreenPointOf(std::string_view path, glm::vec2& point) {
  engine::GameObject* object = engine::FindObjectByPath(runner_.world(), path);
  if (!object) return "there is no such object";
  if (!object->activeInHierarchy()) return "the object is inactive";
  auto* collider = object->GetComponent<engine::Collider>();
  if (!collider || !collider->enabled()) return "the object has no collider to press";
  // The collider's centre is relative to its object, so it is brought into world space before the
  // cameras project it.
  const glm::vec3 center = collider->transform().TransformPoint(collider->center());
  const glm::vec2 screen = engine::Renderer::ScreenSizeOf(runner_.world());
  // The topmost camera that shows it, as a finger would see it
  std::vector<engine::Camera*> cameras = engine::Camera::DrawOrder(runner_.world());
  // Walked from the back, since the camera drawn last lies on top.
  for (auto camera = cameras.rbegin(); camera != cameras.rend(); ++camera) {
    if (!(*camera)->Sees(object->layer())) continue;
    const glm::vec3 seen = (*camera)->WorldToScreenPoint(center);
    // A depth of zero or less is at or behind the camera. The screen's edges count as inside: at a
    // width of 1280, x = 1280 is accepted and 1281 moves on to the next camera.
    if (seen.z <= 0.0f || seen.x < 0.0f || seen.y < 0.0f || seen.x > screen.x ||
        seen.y > screen.y) {
      continue;
    }
    point = glm::vec2(seen);
    engine::Collider* hit = runner_.input().objects().Raycast(point);
    // The topmost camera showing the centre settles the answer; when something else is hit there,
    // the cameras below it are not tried.
    if (hit != collider) {
      return hit ? "it is behind '" + hit->name() + "'" : "a press there reaches nothing";
    }
    return {};
  }
  return "no camera shows it";
}

std::optional<glm::vec2> GameScriptActions::CrowdPosition() {
  LevelController* level = CurrentLevel();
  if (!level || !level->CrowdController) return std::nullopt;
  return Ground(level->CrowdController->transform());
}

// Searches from the level's own transform, unlike the tap and the screen point, which resolve
// their paths in the whole world.
std::optional<glm::vec2> GameScriptActions::ObjectPosition(std::string_view name) {
  LevelController* level = CurrentLevel();
  if (!level) return std::nullopt;
  const engine::GameObject* found = engine::FindObjectByPath(level->transform(), name);
  if (!found) return std::nullopt;
  return Ground(found->transform());
}

}  // namespace app
