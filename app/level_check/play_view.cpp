/*
 * Builds the game scene asleep, finds the camera that carries CameraFollow and measures the HUD
 * elements along the top edge as screen rectangles. Load does this once and gives a reason when a
 * piece is missing. UnderStrip then places the camera over the crowd and tests a point's
 * projection against the rectangles, so each call moves the scene's camera.
 */
#include "app/level_check/play_view.h"

#include <glm/common.hpp>
#include <vector>

#include "engine/render/camera.h"
#include "engine/scene/build_settings.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "game/camera_follow.h"
#include "ui/bar_room.h"
#include "ui/ui_manager.h"
#include "vocabulary/collision_tags.h"

namespace app {
namespace {

template <class T>
T* FindIn(const AsleepBuild& scene) {
  for (engine::GameObject* root : scene.roots()) {
    if (T* found = root->GetComponentInChildren<T>(true)) return found;
  }
  return nullptr;
}

const engine::Template* GameScene(engine::World& world, std::string& error) {
  engine::Resources& resources = world.resources();
  const auto* settings = resources.Exists("BuildSettings")
                             ? resources.Load<engine::BuildSettings>("BuildSettings")
                             : nullptr;
  // The list has to be longer than the index used below: an index of 1 needs at least two scenes.
  if (!settings || settings->scenes.size() <= static_cast<size_t>(SceneIndex::Main)) {
    error = "the content lists no game scene in BuildSettings";
    return nullptr;
  }
  const auto* scene = resources.Load<engine::Template>(settings->scenes[SceneIndex::Main]);
  if (!scene || !scene->isScene()) {
    error = "the game scene '" + settings->scenes[SceneIndex::Main] + "' cannot be loaded";
    return nullptr;
  }
  return scene;
}

// The HUD bar and its siblings anchored to the top edge, from the HUD's canvas onto the screen
std::vector<PlayView::StripElement> TopStrip(const BarRoom& bar) {
  std::vector<PlayView::StripElement> strip;
  // The bar is itself a child of this parent, so the loop measures it along with its siblings.
  const engine::Transform* hud = bar.transform().parent();
  if (!hud) return strip;
  for (const engine::Transform* child : hud->children()) {
    const engine::GameObject& element = *child->gameObject();
    const auto* rect = element.GetComponent<engine::RectTransform>();
    // Both anchors must sit at the top. An element stretched over the full height, with anchors 0
    // and 1, is skipped, or it would count the whole screen as covered.
    if (!rect || rect->anchorMin.y < 1.0f || rect->anchorMax.y < 1.0f) continue;
    const engine::UiLayout layout = engine::RectTransform::LayoutOf(element);
    if (!layout.canvas) continue;
    const engine::Rect area = layout.canvasRect();
    // Canvas y runs up and screen y down, so the corners swap rows
    const glm::vec2 a = layout.canvas->CanvasToScreen({area.x, area.y});
    const glm::vec2 b = layout.canvas->CanvasToScreen({area.x + area.width, area.y + area.height});
    // After the swap `a` has the larger y: rows 80 and 0 sort into min 0 and max 80, the order the
    // range test in UnderStrip relies on.
    strip.push_back({element.Path(), glm::min(a, b), glm::max(a, b)});
  }
  return strip;
}

}  // namespace

// The references point into the build that `scene_` owns; moving the pointer leaves those objects
// where they are.
PlayView::PlayView(std::unique_ptr<AsleepBuild> scene, const CameraFollow& follow,
                   engine::Camera& camera, std::vector<StripElement> strip)
    : scene_(std::move(scene)), follow_(follow), camera_(camera), strip_(std::move(strip)) {}

std::unique_ptr<PlayView> PlayView::Load(engine::World& world, std::string& error) {
  const engine::Template* content = GameScene(world, error);
  if (!content) return nullptr;
  auto scene = std::make_unique<AsleepBuild>(world, *content);
  const CameraFollow* follow = FindIn<CameraFollow>(*scene);
  // The camera has to sit on the same object as the CameraFollow; another camera in the scene is
  // not considered.
  engine::Camera* camera = follow ? follow->GetComponent<engine::Camera>() : nullptr;
  if (!camera) {
    error = "the game scene has no Camera with a CameraFollow";
    return nullptr;
  }
  const UIManager* ui = FindIn<UIManager>(*scene);
  std::vector<StripElement> strip;
  if (ui && ui->BarRoom) strip = TopStrip(*ui->BarRoom);
  // Catches a missing UIManager, a missing bar and a bar whose surroundings gave no usable element
  // alike.
  if (strip.empty()) {
    error = "the game scene has no UIManager with a BarRoom in a HUD on a canvas";
    return nullptr;
  }
  return std::unique_ptr<PlayView>(
      new PlayView(std::move(scene), *follow, *camera, std::move(strip)));
}

std::optional<PlayView::Covered> PlayView::UnderStrip(glm::vec3 crowd, glm::vec3 point) {
  // Where CameraFollow settles once the player starts steering
  engine::Transform& eye = camera_.transform();
  eye.SetPosition(crowd + follow_.offset);
  // The target works out to the crowd itself: crowd (2, 0, 3) with offset (0, 10, -6) puts the eye
  // at (2, 10, -3) and looks at (2, 0, 3).
  eye.LookAt(eye.position() - follow_.offset);
  const glm::vec3 screen = camera_.WorldToScreenPoint(point);
  // z is the depth before the camera; a point at or behind it has no meaningful place on the
  // screen.
  if (screen.z <= 0.0f) return std::nullopt;
  const glm::vec2 at{screen.x, screen.y};
  for (const StripElement& element : strip_) {
    // Edges count as covered: an element from (0, 0) to (1920, 80) covers (960, 80) but not (960,
    // 81). The first match in strip order is the one named.
    if (glm::all(glm::greaterThanEqual(at, element.min)) &&
        glm::all(glm::lessThanEqual(at, element.max))) {
      // Points into `strip_`, so the result must not outlive this view.
      return Covered{at, &element};
    }
  }
  return std::nullopt;
}

}  // namespace app
