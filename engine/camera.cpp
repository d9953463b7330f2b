#include "engine/camera.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Enabled cameras in the order they were enabled; a world torn down without callbacks leaves
// dead handles, which lookups skip and drop
std::vector<Ref<Camera>>& EnabledCameras() {
  static std::vector<Ref<Camera>> cameras;
  return cameras;
}

}  // namespace

Camera* Camera::main() {
  auto& cameras = EnabledCameras();
  std::erase_if(cameras, [](const Ref<Camera>& camera) { return !camera; });
  for (const Ref<Camera>& camera : cameras) {
    if (camera->CompareTag("MainCamera")) return camera.get();
  }
  return nullptr;
}

void Camera::OnEnable() {
  EnabledCameras().emplace_back(this);
}

void Camera::OnDisable() {
  std::erase_if(EnabledCameras(),
                [this](const Ref<Camera>& camera) { return camera.Identity() == this; });
}

}  // namespace engine
