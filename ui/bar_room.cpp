/*
 * Shows a count of 3 as "x3" and publishes a click on retry as a message to the world.
 */
#include "ui/bar_room.h"

#include <fmt/format.h>

#include "engine/base/message_broker.h"
#include "engine/world.h"
#include "vocabulary/level_messages.h"

void BarRoom::DisplayCrewmateSelect(int count) {
  if (txtCrewmate) txtCrewmate->text = fmt::format("x{0}", count);
}

void BarRoom::OnClickRetry() {
  world().messages().Publish(LevelRequest{LevelRequest::Kind::Retry});
}
