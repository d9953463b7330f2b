/*
 * Colours the katana's halves from the stored set, then schedules blood.
 */
#include "actors/death_effects/die_katana.h"

void DieKatana::SetInfor(const ::MaterialInfo* info) {
  CharacterEffectDie::SetInfor(info);
  if (IsBlood()) Stop(blood);
  ColourBodySlots(body);
  AfterBloodDelay([this] { Play(blood); });
}
