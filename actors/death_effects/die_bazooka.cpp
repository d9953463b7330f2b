/*
 * Colours the bazooka effect through the base before handling its blood.
 */
#include "actors/death_effects/die_bazooka.h"

void DieBazooka::SetInfor(const ::MaterialInfo* info) {
  CharacterEffectDie::SetInfor(info);
  if (IsBlood()) Stop(fx_blood1);
}
