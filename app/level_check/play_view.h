// How the play camera frames a level when play starts, and the strip at the top of the screen
// that the HUD covers then: the game scene's own camera and HUD, on the window the game opens
// by default.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/asleep_build.h"

class CameraFollow;

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace app {

class PlayView {
 public:
  // Builds the game scene asleep; null, with `error` saying why, when it has no camera that
  // follows the crowd or no HUD bar to find the strip by
  static std::unique_ptr<PlayView> Load(engine::World& world, std::string& error);

  // A HUD element of the top strip: one that hangs from the screen's top edge, the HUD bar or
  // one beside it; in pixels with y down
  struct StripElement {
    std::string path;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
  };
  struct Covered {
    // Where the point shows on the screen
    glm::vec2 at{0.0f};
    const StripElement* element = nullptr;
  };

  // Where `point` shows with the camera settled over the crowd standing at `crowd`, when an
  // element of the strip covers it there; nullopt when it is clear of them
  std::optional<Covered> UnderStrip(glm::vec3 crowd, glm::vec3 point);

 private:
  PlayView(std::unique_ptr<AsleepBuild> scene, const CameraFollow& follow, engine::Camera& camera,
           std::vector<StripElement> strip);

  std::unique_ptr<AsleepBuild> scene_;
  const CameraFollow& follow_;
  engine::Camera& camera_;
  std::vector<StripElement> strip_;
};

}  // namespace app
