/*
 * Searches the level's build once per component type and keeps what would wake with the level. The
 * crowd alone comes through the controller instead of a search. The lists hold plain pointers into
 * the build, so they are good only while it stands.
 */
#include "app/level_check/level_parts.h"

#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "actors/imposter_handler.h"
#include "actors/level_controller.h"
#include "actors/weapon_item.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "mechanisms/door_laser.h"
#include "mechanisms/door_security.h"
#include "mechanisms/door_trigger.h"
#include "mechanisms/finish_trigger.h"
#include "mechanisms/laser_trigger.h"
#include "mechanisms/open_door_trigger.h"
#include "mechanisms/trap_object.h"
#include "mechanisms/trap_trigger.h"

namespace app {
namespace {

template <class T>
std::vector<const T*> Awake(const engine::GameObject& root) {
  std::vector<const T*> found;
  // `true` asks for components on inactive objects too, since the root itself is asleep; the test
  // below then drops those switched off beneath it.
  for (const T* component : root.GetComponentsInChildren<T>(true)) {
    if (AwakeWithLevel(component->gameObject(), root)) found.push_back(component);
  }
  return found;
}

}  // namespace

// Climbs the parents and stops short of the root, so the root's own state does not count and the
// root itself passes at once. An active object under a switched-off parent fails.
bool AwakeWithLevel(const engine::GameObject& object, const engine::GameObject& root) {
  for (const engine::Transform* node = &object.transform(); node && node->gameObject() != &root;
       node = node->parent()) {
    if (!node->gameObject()->activeSelf()) return false;
  }
  return true;
}

LevelParts FindLevelParts(const engine::GameObject& root) {
  LevelParts parts;
  parts.root = &root;
  parts.controller = root.GetComponent<LevelController>();
  // Stays null without a controller too, so callers must test it before looking for places.
  if (parts.controller) parts.crowd = parts.controller->CrowdController.get();
  parts.crewmates = Awake<CrewmateHandler>(root);
  parts.imposters = Awake<ImposterHandler>(root);
  parts.pickups = Awake<WeaponItem>(root);
  parts.laserPlates = Awake<LaserTrigger>(root);
  parts.trapPlates = Awake<TrapTrigger>(root);
  parts.gates = Awake<DoorLaser>(root);
  parts.doors = Awake<DoorTrigger>(root);
  parts.securityDoors = Awake<DoorSecurity>(root);
  parts.traps = Awake<TrapObject>(root);
  parts.buttonPanels = Awake<OpenDoorTrigger>(root);
  parts.ships = Awake<FinishTrigger>(root);
  parts.colliders = Awake<engine::Collider>(root);
  return parts;
}

}  // namespace app
