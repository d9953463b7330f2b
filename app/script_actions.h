// What a script can do to the game and ask of it; the runner implements it on the live world,
// tests with a stand-in. Every action does nothing and every question has no answer unless
// overridden.
#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/input_event.h"

namespace app {

class ScriptActions {
 public:
  virtual ~ScriptActions() = default;

  virtual void Pause(bool /*paused*/) {}
  virtual void Quit() {}
  virtual void Pointer(const engine::PointerEvent& /*event*/) {}
  virtual void Key(engine::Key /*key*/, bool /*down*/) {}
  // Deflection each from -1 to 1, y up
  virtual void HoldJoystick(glm::vec2 /*axes*/) {}
  virtual void ReleaseJoystick() {}
  virtual void Screenshot(const std::filesystem::path& /*file*/) {}
  // Connects or cuts the device's network, as the ad network sees it
  virtual void SetNetwork(bool /*on*/) {}
  // Asks the ad manager to show or hide the banner
  virtual void ShowBanner(bool /*shown*/) {}
  // Clicks the UI element at the object path; why it could not, empty when it did
  virtual std::string Tap(std::string_view /*path*/) { return {}; }

  // Where a press lands on the world object at the object path, in screen pixels; why it
  // cannot be pressed, empty when it can
  virtual std::string ScreenPointOf(std::string_view /*path*/, glm::vec2& /*point*/) {
    return "no world";
  }

  // The crowd marker's ground position, world (x, z); nullopt while there is no level
  virtual std::optional<glm::vec2> CrowdPosition() { return std::nullopt; }
  // The ground position of the first object of that name in the current level, depth first
  virtual std::optional<glm::vec2> ObjectPosition(std::string_view /*name*/) {
    return std::nullopt;
  }
};

}  // namespace app
