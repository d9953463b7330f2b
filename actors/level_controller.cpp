#include "actors/level_controller.h"

#include "engine/message_broker.h"
#include "game/game_enums.h"

void LevelController::Init() {
  engine::MessageBroker::Default().Publish(TypeGamePlay::Level);
}
