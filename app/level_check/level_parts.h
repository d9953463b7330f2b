// The pieces of a level that the level checks look at, found once in its asleep build: what is
// authored active there, since only that wakes when the level plays.
#pragma once

#include <vector>

class CrewmateHandler;
class CrowdController;
class DoorLaser;
class DoorSecurity;
class DoorTrigger;
class FinishTrigger;
class ImposterHandler;
class LaserTrigger;
class LevelController;
class OpenDoorTrigger;
class TrapObject;
class TrapTrigger;
class WeaponItem;

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace app {

struct LevelParts {
  const engine::GameObject* root = nullptr;
  const LevelController* controller = nullptr;
  // The LevelController's; null when it names none
  const CrowdController* crowd = nullptr;
  std::vector<const CrewmateHandler*> crewmates;
  std::vector<const ImposterHandler*> imposters;
  std::vector<const WeaponItem*> pickups;
  std::vector<const LaserTrigger*> laserPlates;
  std::vector<const TrapTrigger*> trapPlates;
  std::vector<const DoorLaser*> gates;
  std::vector<const DoorTrigger*> doors;
  std::vector<const DoorSecurity*> securityDoors;
  std::vector<const TrapObject*> traps;
  std::vector<const OpenDoorTrigger*> buttonPanels;
  std::vector<const FinishTrigger*> ships;
  std::vector<const engine::Collider*> colliders;
};

// Everything below `root` whose objects are active up to it; the root itself is left asleep
LevelParts FindLevelParts(const engine::GameObject& root);

// Whether `object` wakes when its level does: it and every object up to the level's root active
bool AwakeWithLevel(const engine::GameObject& object, const engine::GameObject& root);

}  // namespace app
