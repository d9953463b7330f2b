// Writes the game-wide notifications (scene-state messages, gold and level changes) into the
// event log; the game's own components emit the rest where they happen.
#pragma once

#include <vector>

#include "engine/base/event_log.h"
#include "engine/base/message_broker.h"
#include "vocabulary/game_events.h"

namespace engine {
class ObjectWorld;
}

namespace app {

class EventRecorder {
 public:
  // Listens to the world's message broker and writes into its event log
  explicit EventRecorder(engine::ObjectWorld& world);
  ~EventRecorder();
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

 private:
  void OnChangeGold(ChangeGold& event);
  void OnChangeLevel(ChangeLevel& event);

  engine::EventLog& log_;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace app
