/*
 * Goes through the mechanisms gathered in LevelParts and reports wiring that leaves them without
 * effect. Plates are checked for what they list, while gates and traps are checked the other way,
 * by searching the plates for one that lists them. Findings go to the shared LevelReport, which is
 * also read back to avoid repeating the content loader's errors, so those must be in the report
 * before CheckWiring runs. No check stops another, and one object can get several errors.
 */
#include "app/level_check/wiring_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "actors/crewmate_handler.h"
#include "actors/level_controller.h"
#include "app/level_check/level_parts.h"
#include "app/level_check/level_report.h"
#include "engine/scene/describe.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_world.h"
#include "mechanisms/door_laser.h"
#include "mechanisms/door_security.h"
#include "mechanisms/door_trigger.h"
#include "mechanisms/laser_trigger.h"
#include "mechanisms/open_door_trigger.h"
#include "mechanisms/trap_object.h"
#include "mechanisms/trap_trigger.h"
#include "mechanisms/wiring_check.h"

namespace app {
namespace {

// "Doors[1] names no gate" for each empty entry, but for one naming an object that is not
// there, which the content loader has reported as "Level/Plate: LaserTrigger.Doors[1]: ..."
template <class R>
void ReportEmptyEntries(const engine::Component& owner, const std::vector<R>& refs,
                        std::string_view field, std::string_view what, LevelReport& report) {
  // The start of the loader's message for this list. typeid on the reference gives the component's
  // actual type, so the text has LaserTrigger and not the Component base.
  const std::string loaded =
      fmt::format("{}: {}.{}", engine::Describe(owner.gameObject()),
                  owner.objectWorld().types().DisplayName(typeid(owner)), field);
  for (size_t i = 0; i < refs.size(); ++i) {
    // The closing bracket is part of the text searched for, so a message about entry 12 does not
    // silence entry 1.
    if (!refs[i] && !report.Says(fmt::format("{}[{}]: ", loaded, i))) {
      report.Error(owner, fmt::format("{}[{}] names no {}", field, i, what));
    }
  }
}

// Takes the two references as flags so that DoorTrigger and DoorSecurity can share it without a
// common door type. Each missing part has its own error, so a door with none of the three gets
// three.
void CheckDoorParts(const engine::Component& door, bool zone, bool animator, LevelReport& report) {
  if (!animator) report.Error(door, "has no AnimController, so it never opens");
  if (!zone) report.Error(door, "has no BasicZone, so the game keeps it shut for good");
  if (!HasTriggerVolume(door.gameObject())) {
    report.Error(door, "has no trigger collider on its object, so no crewmate can open it");
  }
}

// Serves both LaserTrigger and TrapTrigger; a plate type needs only an AnimController member and a
// game object.
template <class Plate>
void CheckPlateParts(const Plate& plate, LevelReport& report) {
  if (!plate.AnimController) report.Error(plate, "has no AnimController, so it cannot be pressed");
  if (!HasTriggerVolume(plate.gameObject())) {
    report.Error(plate, "has no trigger collider on its object, so nothing can press it");
  }
}

// Compares addresses, not names, so two gates that are named alike are still told apart.
template <class Target, class R>
bool Lists(const std::vector<R>& refs, const Target* target) {
  return std::any_of(refs.begin(), refs.end(),
                     [target](const R& ref) { return ref.get() == target; });
}

void CheckGate(const DoorLaser& gate, const LevelParts& parts, LevelReport& report) {
  // The search starts from the plates, since it is their Doors lists that hold the link. One plate
  // is enough, and any further ones make no difference.
  const bool switched =
      std::any_of(parts.laserPlates.begin(), parts.laserPlates.end(),
                  [&gate](const LaserTrigger* plate) { return Lists(plate->Doors, &gate); });
  if (!switched) report.Error(gate, "no plate switches it: no LaserTrigger lists it in Doors");
  if (!gate.Barrier) report.Error(gate, "has no Barrier, so it never blocks the way");
  if (gate.trnStart.empty()) report.Error(gate, "has no anchor pair in trnStart and trnEnd");
  // Both lists are measured against trnStart, so one error covers either mismatch: 2 starts, 2
  // ends and 1 line report once. Three empty lists agree in length and get only the missing anchor
  // error above.
  if (gate.trnEnd.size() != gate.trnStart.size() ||
      gate.LaserLines.size() != gate.trnStart.size()) {
    report.Error(gate, "trnStart, trnEnd and LaserLines are of different lengths");
  }
  ReportEmptyEntries(gate, gate.trnStart, "trnStart", "anchor", report);
  ReportEmptyEntries(gate, gate.trnEnd, "trnEnd", "anchor", report);
  for (size_t i = 0; i < gate.LaserLines.size(); ++i) {
    // An empty entry is passed over here, because its Line cannot be read, and is reported by the
    // ReportEmptyEntries call below.
    if (gate.LaserLines[i] && !gate.LaserLines[i]->Line) {
      report.Error(gate, fmt::format("LaserLines[{}] has no Line", i));
    }
  }
  ReportEmptyEntries(gate, gate.LaserLines, "LaserLines", "beam", report);
}

void CheckTrap(const TrapObject& trap, const LevelParts& parts, LevelReport& report) {
  // The same backward search as for gates, through the trap plates' ListTrapObject.
  const bool moved = std::any_of(
      parts.trapPlates.begin(), parts.trapPlates.end(),
      [&trap](const TrapTrigger* plate) { return Lists(plate->ListTrapObject, &trap); });
  if (!moved) {
    report.Error(trap, "no plate moves it: no TrapTrigger lists it in ListTrapObject");
  }
  if (!trap.AnimController) report.Error(trap, "has no AnimController, so it never moves");
  if (!HasTriggerVolume(trap.gameObject())) {
    report.Error(trap, "has no trigger collider, so it strikes nobody");
  }
}

}  // namespace

void CheckWiring(const LevelParts& parts, LevelReport& report) {
  // Only the controller's own lists depend on it; without one the mechanisms below are still
  // checked.
  if (parts.controller) {
    const LevelController& level = *parts.controller;
    if (!level.CrowdController) {
      report.Error(level, "has no CrowdController, so the player steers nothing");
    }
    ReportEmptyEntries(level, level.Crewmates, "Crewmates", "crewmate", report);
    ReportEmptyEntries(level, level.Imposters, "Imposters", "imposter", report);
    // Compares the crewmates gathered from the level with the controller's list. One left out is a
    // warning and not an error, unlike an empty entry in that list.
    for (const CrewmateHandler* crewmate : parts.crewmates) {
      if (!Lists(level.Crewmates, crewmate)) {
        report.Warning(*crewmate,
                       "is not in the LevelController's Crewmates, so the level does not count it "
                       "among the crowd");
      }
    }
  }
  for (const DoorTrigger* door : parts.doors) {
    CheckDoorParts(*door, static_cast<bool>(door->BasicZone),
                   static_cast<bool>(door->AnimController), report);
    // The value is printed as a number, since one outside the two accepted kinds may have no name:
    // a stored 7 reads "TypeDoor 7 opens no mini-game".
    if (door->TypeDoor != TypeDoor::Swipe && door->TypeDoor != TypeDoor::Switch) {
      report.Error(*door,
                   fmt::format("TypeDoor {} opens no mini-game", static_cast<int>(door->TypeDoor)));
    }
  }
  for (const DoorSecurity* door : parts.securityDoors) {
    CheckDoorParts(*door, static_cast<bool>(door->BasicZone),
                   static_cast<bool>(door->AnimController), report);
    // Only security doors have this list, so it is checked here and not in CheckDoorParts.
    ReportEmptyEntries(*door, door->Colliders, "Colliders", "collider", report);
  }
  for (const LaserTrigger* plate : parts.laserPlates) {
    CheckPlateParts(*plate, report);
    // Needs its own error, as ReportEmptyEntries loops over entries and says nothing about a list
    // that has none.
    if (plate->Doors.empty()) report.Error(*plate, "switches no gate: its Doors is empty");
    ReportEmptyEntries(*plate, plate->Doors, "Doors", "gate", report);
  }
  for (const TrapTrigger* plate : parts.trapPlates) {
    CheckPlateParts(*plate, report);
    if (plate->ListTrapObject.empty()) {
      report.Error(*plate, "moves no trap: its ListTrapObject is empty");
    }
    ReportEmptyEntries(*plate, plate->ListTrapObject, "ListTrapObject", "trap", report);
  }
  // Gates and traps also need the plate lists, to find out whether something switches or moves
  // them, so they get the whole of parts.
  for (const DoorLaser* gate : parts.gates) CheckGate(*gate, parts, report);
  for (const TrapObject* trap : parts.traps) CheckTrap(*trap, parts, report);
  // Only the entries are checked here; a panel with no buttons at all gets no message.
  for (const OpenDoorTrigger* panel : parts.buttonPanels) {
    ReportEmptyEntries(*panel, panel->buttons, "buttons", "button", report);
  }
}

}  // namespace app
