/*
 * Sets the imposter's animator parameters and lands its strike when the clip says so. SetAttack
 * remembers the target and fires the trigger, and EventAttack later delivers the hit and resets
 * the handler. The target is held only between those two calls.
 */
#include "actors/root_anim_imposter.h"

#include "actors/imposter_handler.h"
#include "engine/base/log.h"
#include "engine/world.h"

void RootAnimImposter::SetRun() {
  if (AnimController) AnimController->SetBool("Move", true);
}

void RootAnimImposter::SetAttack(BaseCharacter& target) {
  Target = &target;
  if (AnimController) {
    AnimController->SetBool("Move", false);
    AnimController->SetTrigger("Attack");
  }
  world().events().Emit(
      "attack", {{"attacker", Handler ? Handler->name() : name()}, {"target", target.name()}});
}

void RootAnimImposter::SetIdle(Weapon) {
  if (AnimController) {
    AnimController->SetBool("Move", false);
    AnimController->SetTrigger("Idle");
  }
}

void RootAnimImposter::SetDie(Weapon) {
  if (AnimController) AnimController->SetBool("Die", true);
}

void RootAnimImposter::SetDefault() {
  if (AnimController) AnimController->SetBool("Die", false);
}

void RootAnimImposter::EventAttack() {
  if (Target) Target->OnHit(Handler.get());
  // Cleared after the hit, so a repeated event from the same clip strikes no one.
  Target = nullptr;
  if (Handler) Handler->SetDefault();
}

void RootAnimImposter::OnHit() {
  engine::Log::Info("Set Die");
}
