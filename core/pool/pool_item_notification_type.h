// How a pooled copy is told that it was handed out or taken back.
#pragma once

#include <cstdint>

namespace Orvane::Core::Runtime::Pool {

enum class PoolItemNotificationType : int32_t {
  // Not told
  None = 0,
  // IFastPoolItem components of the copy's own object are called, in component order
  Interface = 1,
  // "OnFastInstantiate" / "OnFastDestroy" by name to the copy's object; a receiver is required
  SendMessage = 2,
  // The same by-name messages to the copy's object and every object below it
  BroadcastMessage = 3,
};

}  // namespace Orvane::Core::Runtime::Pool
