// Base class of every event sent over the event bus.
#pragma once

namespace Orvane::Core::Runtime::EventManager {

// Events carry their data as fields of derived classes and are passed by reference; the bus
// routes on the exact run-time class, so the destructor is virtual to make typeid see it
class GameEvent {
 public:
  GameEvent() = default;
  GameEvent(const GameEvent&) = default;
  GameEvent& operator=(const GameEvent&) = default;
  virtual ~GameEvent() = default;
};

}  // namespace Orvane::Core::Runtime::EventManager
