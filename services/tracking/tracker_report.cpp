/*
 * Turns one tracker report into a single "analytics" line, holding tracker, kind, name and params,
 * in the log of the host's world.
 */
#include "services/tracking/tracker_report.h"

#include "engine/world.h"

namespace Orvane::Tracking {

void ReportToEventLog(const engine::Ref<engine::Component>& host, std::string_view tracker,
                      std::string_view kind, std::string_view name, nlohmann::ordered_json params) {
  if (!host) return;
  host->world().events().Emit(
      "analytics",
      {{"tracker", tracker}, {"kind", kind}, {"name", name}, {"params", std::move(params)}});
}

}  // namespace Orvane::Tracking
