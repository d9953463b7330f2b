/*
 * Deactivates its own game object when the reflected OnSpawn message arrives.
 */
#include "actors/chest_manager.h"

#include "engine/scene/game_object.h"

void ChestManager::OnSpawn() {
  gameObject().SetActive(false);
}
