/*
 * Reports an arrival to the event log, then sends the wired messages in list order.
 */
#include "mechanisms/path_finder.h"

#include <fmt/format.h>

#include "engine/base/event_log.h"
#include "engine/base/log.h"
#include "engine/scene/describe.h"
#include "engine/world.h"

void PathFinder::Start() {
  // The base Start runs only because it is called here; the override replaces it.
  NavAgent::Start();
  if (!target) {
    engine::Log::Error(engine::Describe(*this) + ": has no target to walk to");
  }
}

void PathFinder::OnTargetReached() {
  world().events().Emit("path_reached", {{"name", name()}});
  for (const engine::MessageCall& call : onTargetReachedEvent) {
    // A call that cannot be delivered is logged and skipped, so the ones after it are still sent.
    if (!call.target) {
      engine::Log::Error(fmt::format("{}: sends '{}' to an object that is gone",
                                     engine::Describe(*this), call.message));
    } else if (!call.target->SendMessage(call.message)) {
      engine::Log::Error(fmt::format("{}: sends '{}', which nothing on {} takes",
                                     engine::Describe(*this), call.message, call.target->Path()));
    }
  }
}
