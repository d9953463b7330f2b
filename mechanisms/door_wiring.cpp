/*
 * Collects the missing references into one message, so a door lacking both gives one error rather
 * than two.
 */
#include "mechanisms/door_wiring.h"

#include "engine/base/log.h"

bool CheckDoorWiring(const std::string& kind, const engine::GameObject& door,
                     const engine::Ref<engine::GameObject>& zone,
                     const engine::Ref<engine::Animator>& animator) {
  std::string missing;
  if (!animator) missing = "AnimController";
  // With both missing the text reads 'AnimController and BasicZone'.
  if (!zone) missing += missing.empty() ? "BasicZone" : " and BasicZone";
  if (missing.empty()) return true;
  engine::Log::Error(kind + " '" + door.name() + "' has no " + missing +
                     "; the door stays shut and opens no mini-game");
  return false;
}
