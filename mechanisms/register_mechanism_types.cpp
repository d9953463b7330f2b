/*
 * Binds each mechanism component class to the name by which content refers to it.
 */
#include "mechanisms/register_mechanism_types.h"

#include "engine/scene/type_registry.h"
#include "mechanisms/door_button.h"
#include "mechanisms/door_laser.h"
#include "mechanisms/door_security.h"
#include "mechanisms/door_trigger.h"
#include "mechanisms/finish_trigger.h"
#include "mechanisms/laser_line.h"
#include "mechanisms/laser_trigger.h"
#include "mechanisms/lock_controller.h"
#include "mechanisms/may_quet_the.h"
#include "mechanisms/object_trigger_controller.h"
#include "mechanisms/open_door_trigger.h"
#include "mechanisms/path_finder.h"
#include "mechanisms/the_quet.h"
#include "mechanisms/trap_object.h"
#include "mechanisms/trap_trigger.h"
#include "mechanisms/trigger_object.h"

// Content depends on the strings, not on the class names, so renaming a class must leave its
// string alone. A new component needs its header included above, because the template takes the
// class itself, and a line here.
void RegisterMechanismTypes(engine::TypeRegistry& types) {
  types.Register<FinishTrigger>("FinishTrigger");
  types.Register<TriggerObject>("TriggerObject");
  // The base PressurePlate has no line: its LogContact is pure virtual, so it cannot be
  // instantiated. LaserTrigger and TrapTrigger stand for it, and their Reflect passes on the
  // base's fields.
  types.Register<LaserTrigger>("LaserTrigger");
  types.Register<DoorLaser>("DoorLaser");
  types.Register<LaserLine>("LaserLine");
  types.Register<TrapTrigger>("TrapTrigger");
  types.Register<TrapObject>("TrapObject");
  types.Register<LockController>("LockController");
  types.Register<PathFinder>("PathFinder");
  types.Register<DoorTrigger>("DoorTrigger");
  types.Register<DoorSecurity>("DoorSecurity");
  types.Register<ObjectTriggerController>("ObjectTriggerController");
  types.Register<MayQuetThe>("MayQuetThe");
  types.Register<TheQuet>("TheQuet");
  types.Register<OpenDoorTrigger>("OpenDoorTrigger");
  types.Register<DoorButton>("DoorButton");
}
