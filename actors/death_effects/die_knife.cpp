/*
 * Colours the knife's model and staggers its blood: fx_blood2 follows after 0.2 s.
 */
#include "actors/death_effects/die_knife.h"

void DieKnife::SetInfor(const ::MaterialInfo* info) {
  CharacterEffectDie::SetInfor(info);
  if (IsBlood()) Play(fx_blood);
  Stop(fx_blood1);
  Stop(fx_blood2);
  AfterBloodDelay([this] { Play(fx_blood2); });
}
