/*
 * Checks the two references a door needs in order to open and logs a single error naming what is
 * missing. Doors keep the result and ignore crewmates when it is false.
 */
#include "mechanisms/door_wiring.h"

#include <string>

#include "engine/base/log.h"
#include "engine/scene/describe.h"

bool CheckDoorWiring(const engine::Component& door, const engine::Ref<engine::GameObject>& zone,
                     const engine::Ref<engine::Animator>& animator) {
  std::string missing;
  if (!animator) missing = "AnimController";
  // Joins the names for the message: both missing reads "AnimController and BasicZone", the zone
  // alone just "BasicZone".
  if (!zone) missing += missing.empty() ? "BasicZone" : " and BasicZone";
  if (missing.empty()) return true;
  engine::Log::Error(engine::Describe(door) + ": has no " + missing +
                     "; the door stays shut and opens no mini-game");
  return false;
}
