// Messages on the broker between the level flow and what it drives: the buttons ask for a level,
// the level and its ship say how it ended and how many follow the crowd, and a mini-game holds
// the crowd still. Handled before Publish returns, so the publisher's next steps see the result.
#pragma once

#include <cstdint>

// A button's request to the level flow (the game controller's operation of the same name)
struct LevelRequest {
  enum class Kind : int32_t {
    // The same level again from the start (LoadLevel())
    Reload,
    Retry,
    NextLevel,
    Prev,
    OnClickSkip,
    // `delta` levels on, which may be negative (LoadLevel(delta))
    Jump,
  };

  Kind kind = Kind::Reload;
  int32_t delta = 0;
};

// Published when a level's result is to be shown: at once when the last follower is lost, and
// when the ship has taken off with the crowd, once the panel's delay is over
enum class LevelOutcome : int32_t { Lost = 0, Won = 1 };

// The crewmates following the crowd at the level's latest recount
struct CrewmateCount {
  int32_t count = 0;
};

// While a mini-game is open the crowd's body stands still
struct CrowdFreeze {
  bool frozen = false;
};
