#include "app/script_player.h"

#include <utility>

namespace app {
namespace {

// Game time summed from frame times drifts below the exact value (90 frames of 1/60 s make
// 1.4999999999999996), which would hold a wait one frame longer than written
constexpr double kTimeTolerance = 1e-6;

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, Actions actions)
    : commands_(std::move(commands)), actions_(std::move(actions)) {}

void ScriptPlayer::Run(const std::function<void()>& action) {
  if (action) action();
}

void ScriptPlayer::Step(double gameTime) {
  while (!Finished()) {
    const ScriptCommand& command = commands_[next_];
    switch (command.kind) {
      case ScriptCommand::Kind::Wait:
        if (!waitEnd_) waitEnd_ = gameTime + command.seconds;
        if (gameTime + kTimeTolerance < *waitEnd_) return;
        waitEnd_.reset();
        break;
      case ScriptCommand::Kind::Pause:
        Run(actions_.pause);
        break;
      case ScriptCommand::Kind::Resume:
        Run(actions_.resume);
        break;
      case ScriptCommand::Kind::Quit:
        Run(actions_.quit);
        next_ = commands_.size();
        return;
    }
    ++next_;
  }
}

}  // namespace app
