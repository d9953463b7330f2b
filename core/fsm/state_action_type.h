// The moments at which a state's actions are told something.
#pragma once

#include <cstdint>

namespace Orvane::Core::Runtime::FSM {

enum class StateActionType : std::uint8_t {
  OnEnter = 1,
  OnExit = 2,
  OnUpdate = 3,
  OnDestroy = 4,
};

}  // namespace Orvane::Core::Runtime::FSM
