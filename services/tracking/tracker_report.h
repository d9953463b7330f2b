// What a tracker hands its analytics service also goes to the game's event log as an
// "analytics" line, so tests and designers see every report.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/scene/component.h"

namespace Orvane::Tracking {

// `kind` is "event", "user_property" or "screen"; nothing is written once the host is gone
void ReportToEventLog(const engine::Ref<engine::Component>& host, std::string_view tracker,
                      std::string_view kind, std::string_view name,
                      nlohmann::ordered_json params = nlohmann::ordered_json::object());

}  // namespace Orvane::Tracking
