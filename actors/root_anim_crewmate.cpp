/*
 * Turns a crewmate's actions into animator parameters and the clips' events back into game
 * effects. SetAttack stores the target and raises the Attack flag; the clip then calls EventAttack
 * to land the blow and EventEndAttack to free the attacker. A delayed call stands in for the end
 * event if it never comes.
 */
#include "actors/root_anim_crewmate.h"

#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "actors/weapon_item.h"
#include "engine/anim/tween_manager.h"
#include "engine/physics/rigidbody.h"
#include "engine/world.h"

void RootAnimCrewmate::SetWeaponValue(Weapon weapon) {
  this->weapon = weapon;
  if (AnimController) {
    // The parameter is a tenth of the enum value, so a weapon of value 3 sets 0.3.
    AnimController->SetFloat(PARAM_ANIM_VALUE, static_cast<float>(weapon) * 0.1f);
  }
}

void RootAnimCrewmate::SetIdle(Weapon weapon) {
  if (AnimController) {
    AnimController->SetBool("Move", false);
    AnimController->SetTrigger("Idle");
  }
  SetWeaponValue(weapon);
}

void RootAnimCrewmate::SetRun(Weapon weapon) {
  if (AnimController) AnimController->SetBool("Move", true);
  SetWeaponValue(weapon);
}

void RootAnimCrewmate::SetStateMove() {
  // Without a handler or a crowd, Move keeps its last value.
  const CrowdController* crowd = CrewmateHandler ? CrewmateHandler->Crowd.get() : nullptr;
  if (AnimController && crowd) AnimController->SetBool("Move", crowd->IsJoystickMove());
}

void RootAnimCrewmate::SetAttack(Weapon weapon, BaseCharacter& target) {
  this->target = &target;
  if (AnimController) AnimController->SetBool("Attack", true);
  SetWeaponValue(weapon);
  world().events().Emit("attack", {{"attacker", CrewmateHandler ? CrewmateHandler->name() : name()},
                                   {"target", target.name()}});
  // If attack 1 starts at 0 s and attack 2 at 1.5 s, the call due at 2 s holds serial 1, finds 2
  // and returns; attack 2 has until 3.5 s.
  const int serial = ++attackSerial_;
  engine::Ref<RootAnimCrewmate> self(this);
  // Releases the attacker if the clip never reaches its end event, also at a time scale of 0
  world()
      .tweens()
      .DelayedCall(kAttackTimeout,
                   [self, serial] {
                     if (!self || serial != self->attackSerial_ || !self->AnimController) return;
                     // A cleared flag means the end event has already done the release.
                     if (!self->AnimController->GetBool("Attack")) return;
                     self->AnimController->SetBool("Attack", false);
                     self->ReleaseAttacker();
                     if (self->CrewmateHandler) self->SetIdle(self->CrewmateHandler->Weapon);
                   })
      .SetUpdate(true)
      .SetTarget(this);
}

void RootAnimCrewmate::SetDie(Weapon) {
  if (AnimController) AnimController->SetBool("Die", true);
}

// Clears Die alone; Move, Attack and the weapon value stay as they were.
void RootAnimCrewmate::SetDefault() {
  if (AnimController) AnimController->SetBool("Die", false);
}

void RootAnimCrewmate::AddWeapon(WeaponItem& item) {
  // Hide sets IsUsed, so a second crewmate touching the same pickup gets nothing.
  if (!CrewmateHandler || CrewmateHandler->Weapon != Weapon::None || item.IsUsed) return;
  CrewmateHandler->SetWeapon(item.Weapon);
  // The weapon's own idle and run clips play at once, not from the next idle or run
  SetWeaponValue(item.Weapon);
  item.Hide();
  world().events().Emit("weapon_picked", {{"name", CrewmateHandler->name()},
                                          {"weapon", static_cast<int>(item.Weapon)}});
}

void RootAnimCrewmate::EventAttack() {
  // EventEndAttack empties target, so a blow event arriving after it hits no one.
  if (target) target->OnHit(CrewmateHandler.get());
}

void RootAnimCrewmate::EventEndAttack() {
  ReleaseAttacker();
  if (AnimController) AnimController->SetBool("Attack", false);
  target = nullptr;
}

void RootAnimCrewmate::ReleaseAttacker() {
  if (!CrewmateHandler) return;
  CrewmateHandler->IsBusy = false;
  if (CrewmateHandler->Body) CrewmateHandler->Body->SetIsKinematic(false);
}
