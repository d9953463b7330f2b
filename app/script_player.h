// Runs a parsed script against game time, one step per frame.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/script.h"

namespace app {

class ScriptPlayer {
 public:
  // An action left empty makes its command do nothing
  struct Actions {
    std::function<void()> pause, resume, quit;
  };

  ScriptPlayer(std::vector<ScriptCommand> commands, Actions actions);

  // Runs every command that is due at gameTime (seconds); a wait starts when it is reached and
  // holds the commands after it until gameTime >= start + seconds
  void Step(double gameTime);
  bool Finished() const { return next_ >= commands_.size(); }

 private:
  static void Run(const std::function<void()>& action);

  std::vector<ScriptCommand> commands_;
  Actions actions_;
  size_t next_ = 0;
  std::optional<double> waitEnd_;
};

}  // namespace app
