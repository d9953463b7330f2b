/*
 * Supplies default fighting behaviour: a hit does nothing, attacking turns the attacker.
 */
#include "actors/base_character.h"

#include "engine/scene/transform.h"

void BaseCharacter::OnHit(BaseCharacter*) {}

void BaseCharacter::Attack(BaseCharacter& target) {
  transform().LookAt(target.transform().position());
}
