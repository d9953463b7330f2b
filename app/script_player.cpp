/*
 * Walks the command list with one index and runs commands until one has to wait, so a single Step
 * can run many of them. Waits and gotos return without advancing the index and are entered again
 * on the next Step. They share deadline_, which is empty until the current one has started and
 * must be empty again when it ends. A command that fails is logged and the script goes on with the
 * next.
 */
#include "app/script_player.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>
#include <utility>

#include "engine/base/log.h"

namespace app {
namespace {

// Game time summed from frame times drifts below the exact value (90 frames of 1/60 s make
// 1.4999999999999996), which would hold a wait one frame longer than written
constexpr double kTimeTolerance = 1e-6;

using Kind = ScriptCommand::Kind;

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, ScriptActions& actions,
                           std::string fileName)
    : commands_(std::move(commands)), actions_(actions), fileName_(std::move(fileName)) {}

void ScriptPlayer::Step(double gameTime) {
  while (!Finished()) {
    const ScriptCommand& command = commands_[next_];
    switch (command.kind) {
      case Kind::Wait:
        // Only the first visit sets the end: a wait of 1.5 reached at 2.0 ends at 3.5. The next
        // wait counts from the Step that ended this one, so any lateness adds up.
        if (!deadline_) deadline_ = gameTime + command.seconds;
        if (gameTime + kTimeTolerance < *deadline_) return;
        // Left set, it would make a following goto look started, and Steer would read a target
        // that was never chosen.
        deadline_.reset();
        break;
      case Kind::Pause:
        actions_.Pause(true);
        break;
      case Kind::Resume:
        actions_.Pause(false);
        break;
      case Kind::Quit:
        actions_.Quit();
        // Makes Finished() true, so commands after a quit are not run by later Steps either.
        next_ = commands_.size();
        return;
      case Kind::PointerDown:
      case Kind::PointerMove:
        pointer_ = command.point;
        actions_.Pointer({.phase = command.kind == Kind::PointerDown ? engine::PointerPhase::Down
                                                                     : engine::PointerPhase::Move,
                          .position = pointer_});
        break;
      case Kind::PointerUp:
        actions_.Pointer({.phase = engine::PointerPhase::Up, .position = pointer_});
        break;
      case Kind::KeyDown:
      case Kind::KeyUp:
        actions_.Key(command.key, command.kind == Kind::KeyDown);
        break;
      case Kind::Joystick:
        actions_.HoldJoystick(command.point);
        break;
      case Kind::Release:
        actions_.ReleaseJoystick();
        break;
      case Kind::Goto:
      case Kind::GotoObject:
        // False means arrived or failed; both move on to the next command.
        if (Steer(command, gameTime)) return;
        break;
      case Kind::Screenshot:
        actions_.Screenshot(command.text);
        break;
      case Kind::PressObject:
      case Kind::TapObject:
        PressObject(command);
        break;
      case Kind::ReleaseObject:
        actions_.Pointer({.phase = engine::PointerPhase::Up, .position = pointer_});
        break;
      case Kind::DragBy:
        // Relative to the last pointer position: after a press at (100, 200), a drag-by of (30,
        // -10) moves to (130, 190), and the next one starts from there.
        pointer_ += command.point;
        actions_.Pointer({.phase = engine::PointerPhase::Move, .position = pointer_});
        break;
      case Kind::Tap:
        if (std::string why = actions_.Tap(command.text); !why.empty()) {
          Fail(command, fmt::format("tap {}: {}", command.text, why));
        }
        break;
      case Kind::Network:
        actions_.SetNetwork(command.on);
        break;
      case Kind::Banner:
        actions_.ShowBanner(command.on);
        break;
    }
    ++next_;
  }
}

// An empty deadline_ marks the first call, which picks the target and the time limit; later calls
// only check and steer.
bool ScriptPlayer::Steer(const ScriptCommand& command, double gameTime) {
  if (!deadline_) {
    gotoTarget_ =
        command.kind == Kind::Goto ? command.point : actions_.ObjectPosition(command.text);
    if (!gotoTarget_) {
      Fail(command,
           fmt::format("goto-object found no object named '{}' in the level", command.text));
      EndGoto();
      return false;
    }
    deadline_ = gameTime + command.seconds;
  }
  const glm::vec2 target = *gotoTarget_;
  std::optional<glm::vec2> crowd = actions_.CrowdPosition();
  // Tested before the timeout, so arriving on the last step still counts. It also keeps a zero
  // vector out of the normalize below, which would give NaN axes.
  if (crowd && glm::distance(*crowd, target) <= kArrivalDistance) {
    EndGoto();
    return false;
  }
  if (gameTime + kTimeTolerance >= *deadline_) {
    Fail(command, fmt::format("goto did not arrive at ({}, {}) within {} s", target.x, target.y,
                              command.seconds));
    EndGoto();
    return false;
  }
  // Without a level there is nothing to steer, but the time still runs out
  if (crowd) actions_.HoldJoystick(glm::normalize(target - *crowd));
  return true;
}

// Asks for the point when the command runs. If there is none, no event is sent and pointer_ keeps
// its old place. A tap sends down and up within the same Step.
void ScriptPlayer::PressObject(const ScriptCommand& command) {
  glm::vec2 point(0.0f);
  if (std::string why = actions_.ScreenPointOf(command.text, point); !why.empty()) {
    Fail(command,
         fmt::format("{} {}: {}", command.kind == Kind::TapObject ? "tap-object" : "press-object",
                     command.text, why));
    return;
  }
  pointer_ = point;
  actions_.Pointer({.phase = engine::PointerPhase::Down, .position = pointer_});
  if (command.kind == Kind::TapObject) {
    actions_.Pointer({.phase = engine::PointerPhase::Up, .position = pointer_});
  }
}

// Each path on which Steer returns false comes through here. The stick is released even if this
// goto never held it, which also ends an earlier joystick command.
void ScriptPlayer::EndGoto() {
  actions_.ReleaseJoystick();
  deadline_.reset();
  gotoTarget_.reset();
}

void ScriptPlayer::Fail(const ScriptCommand& command, std::string_view message) const {
  engine::Log::Error(fmt::format("{}:{}: {}", fileName_, command.line, message));
}

}  // namespace app
