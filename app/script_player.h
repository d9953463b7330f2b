// Runs a parsed script against the runner's clock, once after each of its steps. The clock is
// game time while the game runs and goes on while it is paused, so a wait there still ends.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/script.h"
#include "app/script_actions.h"

namespace app {

class ScriptPlayer {
 public:
  // A goto is done when the crowd marker is this close to its target, in world units
  static constexpr float kArrivalDistance = 0.5f;

  // `actions` must outlive the player; `fileName` begins the errors of commands that fail
  ScriptPlayer(std::vector<ScriptCommand> commands, ScriptActions& actions, std::string fileName);

  // Runs every command that is due at gameTime (seconds). A wait starts when it is reached and
  // holds the commands after it until gameTime >= start + seconds; a goto holds them until it
  // arrives or times out.
  void Step(double gameTime);
  bool Finished() const { return next_ >= commands_.size(); }

 private:
  // True while the goto still steers
  bool Steer(const ScriptCommand& command, double gameTime);
  void EndGoto();
  // Presses (and for tap-object releases) the pointer where the object is seen
  void PressObject(const ScriptCommand& command);
  void Fail(const ScriptCommand& command, std::string_view message) const;

  std::vector<ScriptCommand> commands_;
  ScriptActions& actions_;
  std::string fileName_;
  size_t next_ = 0;
  // When the running wait ends or the running goto gives up
  std::optional<double> deadline_;
  // Where the running goto steers; goto-object takes the object's position when it starts
  std::optional<glm::vec2> gotoTarget_;
  // Where the pointer was last pressed or moved to; it is released there
  glm::vec2 pointer_{0.0f};
};

}  // namespace app
