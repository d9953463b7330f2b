// The script's actions on the running game: input goes through the runner the way the window's
// does, and positions are read from the current level.
#pragma once

#include "app/script_actions.h"

namespace app {

class GameRunner;

class GameScriptActions : public ScriptActions {
 public:
  explicit GameScriptActions(GameRunner& runner) : runner_(runner) {}

  void Pause(bool paused) override;
  void Quit() override;
  void Pointer(const engine::PointerEvent& event) override;
  void Key(engine::Key key, bool down) override;
  void HoldJoystick(glm::vec2 axes) override;
  void ReleaseJoystick() override;
  void Screenshot(const std::filesystem::path& file) override;
  void SetNetwork(bool on) override;
  void ShowBanner(bool shown) override;
  std::string Tap(std::string_view path) override;
  std::string ScreenPointOf(std::string_view path, glm::vec2& point) override;
  std::optional<glm::vec2> CrowdPosition() override;
  std::optional<glm::vec2> ObjectPosition(std::string_view name) override;

 private:
  GameRunner& runner_;
};

}  // namespace app
