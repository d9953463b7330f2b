#include "actors/chest_manager.h"

#include "engine/game_object.h"

void ChestManager::OnSpawn() {
  gameObject().SetActive(false);
}
