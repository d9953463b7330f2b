/*
 * Steers the camera once per LateUpdate. A target and a wanted position come from the crowd marker
 * during play, or from Overview while the main panel is visible; the camera then covers part of
 * the way there and turns to match. Both cases keep the direction of `offset` and differ in the
 * target and the distance along it. The identity of the level last followed decides between
 * gliding and jumping.
 */
#include "game/camera_follow.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <vector>

#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "actors/level_controller.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/game_controller.h"
#include "mechanisms/finish_trigger.h"
#include "ui/ui_manager.h"

namespace {

// The overview belongs to the main panel shown before a level is played
bool ShowingOverview() {
  auto ui = UIManager::Instance();
  return ui && ui->MainPanel && ui->MainPanel->IsVisible();
}

}  // namespace

CameraFollow::View CameraFollow::Overview(const LevelController& level, float verticalFovDegrees,
                                          float aspect) const {
  std::vector<glm::vec3> points;
  if (level.CrowdController) points.push_back(level.CrowdController->transform().position());
  for (const auto& crewmate : level.Crewmates) {
    if (crewmate && crewmate->gameObject().activeInHierarchy()) {
      points.push_back(crewmate->transform().position());
    }
  }
  for (const FinishTrigger* ship : level.gameObject().GetComponentsInChildren<FinishTrigger>()) {
    points.push_back(ship->transform().position());
  }
  View view;
  view.distance = glm::length(offset);
  if (points.empty() || view.distance <= 0.0f) return view;
  glm::vec3 low = points.front(), high = points.front();
  for (const glm::vec3& p : points) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  view.target = (low + high) * 0.5f;
  // The camera looks back along `offset`; a ground point's height on screen and its depth
  // follow from its distance along the ground direction of the view and across it
  const glm::vec3 back = offset / view.distance;
  const glm::vec3 forward = -back;
  // Looking straight down leaves no ground direction, and normalising a zero vector would give
  // NaN, so +Z is used then.
  const glm::vec3 ground = glm::length(glm::vec3(forward.x, 0, forward.z)) > 1e-4f
                               ? glm::normalize(glm::vec3(forward.x, 0, forward.z))
                               : glm::vec3(0, 0, 1);
  const glm::vec3 across(ground.z, 0.0f, -ground.x);
  const float sinPitch = -forward.y;
  const float cosPitch = glm::length(glm::vec3(forward.x, 0, forward.z));
  const float tanHalf = std::tan(glm::radians(verticalFovDegrees) * 0.5f);
  // Usable half height and half width of the screen at depth 1: a point fits when its offset
  // divided by these is no more than its depth. Both are divisors below, so neither may be zero.
  const float up = overviewHeight * tanHalf;
  const float side = overviewWidth * tanHalf * aspect;
  // The distance starts at the follow distance and only grows. With the default offset and a 60
  // degree view, up is about 0.242: a point 10 ahead needs 8.48 / 0.242 - 5.3, about 29.7, while
  // one 10 behind lies nearer the camera and needs about 40.3.
  for (const glm::vec3& p : points) {
    const glm::vec3 d = p - view.target;
    const float along = glm::dot(d, ground);
    const float sideways = std::abs(glm::dot(d, across));
    // depth = distance + along * cos(pitch); height = along * sin(pitch)
    view.distance = std::max(view.distance, std::abs(along) * sinPitch / up - along * cosPitch);
    view.distance = std::max(view.distance, sideways / side - along * cosPitch);
  }
  return view;
}

void CameraFollow::LateUpdate() {
  auto controller = GameController::Instance();
  if (!controller || !controller->CurrentLevel || !controller->CurrentLevel->CrowdController) {
    return;
  }
  const LevelController& level = *controller->CurrentLevel;
  glm::vec3 target = level.CrowdController->transform().position();
  glm::vec3 wanted = target + offset;
  if (ShowingOverview()) {
    const auto* camera = GetComponent<engine::Camera>();
    const View view = Overview(level, camera ? camera->fieldOfView : 60.0f,
                               camera ? camera->aspect() : 9.0f / 16.0f);
    target = view.target;
    wanted = target + offset * (view.distance / glm::length(offset));
  }
  const void* identity = controller->CurrentLevel.Identity();
  // Frame-rate independent smoothing
  const float blend =
      identity == level_ ? 1.0f - std::exp(-sharpness * time().unscaledDeltaTime) : 1.0f;
  // Stored after the comparison above; stored before it, a new level would glide in instead of
  // jumping. At sharpness 6 and 60 frames per second, blend is 1 - exp(-0.1), about 0.095.
  level_ = identity;
  transform().SetPosition(transform().position() + (wanted - transform().position()) * blend);
  // Turned as the position goes, so the glide from the overview keeps its angle
  transform().LookAt(transform().position() - offset);
}
