#include "game/camera_follow.h"

#include <cmath>

#include "actors/crowd_controller.h"
#include "actors/level_controller.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"
#include "game/game_controller.h"

void CameraFollow::LateUpdate() {
  auto controller = GameController::Instance();
  if (!controller || !controller->CurrentLevel || !controller->CurrentLevel->CrowdController) {
    return;
  }
  const glm::vec3 target = controller->CurrentLevel->CrowdController->transform().position();
  const glm::vec3 wanted = target + offset;
  const void* level = controller->CurrentLevel.Identity();
  // Frame-rate independent smoothing
  const float blend =
      level == level_ ? 1.0f - std::exp(-sharpness * time().unscaledDeltaTime) : 1.0f;
  level_ = level;
  transform().SetPosition(transform().position() + (wanted - transform().position()) * blend);
  transform().LookAt(target);
}
