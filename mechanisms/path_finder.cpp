/*
 * NavAgent does the walking and calls OnTargetReached on arrival; this class then logs the event
 * and sends the wired messages in list order. A message that fails is reported and the remaining
 * ones are still sent.
 */
#include "mechanisms/path_finder.h"

#include <fmt/format.h>

#include "engine/base/event_log.h"
#include "engine/base/log.h"
#include "engine/world.h"

void PathFinder::Start() {
  // This override hides the base version, so the agent's own start must be called explicitly.
  NavAgent::Start();
  if (!target) {
    engine::Log::Error(
        fmt::format("The PathFinder {} has no target to walk to", gameObject().Path()));
  }
}

void PathFinder::OnTargetReached() {
  world().events().Emit("path_reached", {{"name", name()}});
  for (const engine::MessageCall& call : onTargetReachedEvent) {
    if (!call.target) {
      engine::Log::Error(fmt::format("The PathFinder {} sends '{}' to an object that is gone",
                                     gameObject().Path(), call.message));
    } else if (!call.target->SendMessage(call.message)) {
      engine::Log::Error(fmt::format("The PathFinder {} sends '{}', which nothing on {} takes",
                                     gameObject().Path(), call.message, call.target->Path()));
    }
  }
}
