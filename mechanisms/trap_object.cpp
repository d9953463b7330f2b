/*
 * Moves a trap through animator triggers and strikes characters that enter its volume; SetUp and
 * SetDown share Move, while OnTriggerEnter works on its own and consults no raised or lowered
 * state.
 */
#include "mechanisms/trap_object.h"

#include "actors/base_character.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/world.h"
#include "mechanisms/wiring_check.h"
#include "vocabulary/collision_tags.h"

void TrapObject::Start() {
  WiringCheck wiring(*this);
  wiring.RequireTriggerVolume();
  wiring.Require(static_cast<bool>(AnimController), "no AnimController, so it cannot move");
  wiring.Report();
}

void TrapObject::SetUp() {
  Move("Up", "up");
}

void TrapObject::SetDown() {
  Move("Down", "down");
}

void TrapObject::Move(const char* trigger, const char* state) {
  // Without an animator nothing moves, so no trap_state event is emitted either.
  if (!AnimController) return;
  AnimController->SetTrigger(trigger);
  world().events().Emit("trap_state", {{"name", name()}, {"state", state}});
}

void TrapObject::OnTriggerEnter(engine::Collider& other) {
  const std::string& tag = other.gameObject().tag();
  // The crowd marker and enemies' trigger volumes, which press the plates, are not struck.
  if (tag != Tags::Crewmate && tag != Tags::Imposter) return;
  // A trap strikes with no attacker: the victim falls with the plain death effect
  if (auto* character = other.gameObject().GetComponentInParent<BaseCharacter>()) {
    character->OnHit(nullptr);
  }
}
