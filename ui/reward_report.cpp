/*
 * Sends the given ad position as a "track_event" through the world's events.
 */
#include "ui/reward_report.h"

#include "engine/world.h"

void ReportRewardCompleted(engine::World& world, std::string_view adPosition) {
  world.events().Emit(
      "track_event",
      {{"name", "reward_completed"}, {"param", "ad_position"}, {"value", adPosition}});
}
