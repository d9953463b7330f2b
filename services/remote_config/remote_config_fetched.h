// Raised on the event bus once the remote configuration is in the table, fetched or not.
#pragma once

#include "core/events/game_event.h"

namespace Orvane::RemoteConfig {

struct RemoteConfigFetched : Orvane::Core::Runtime::EventManager::GameEvent {};

}  // namespace Orvane::RemoteConfig
