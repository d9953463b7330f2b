/*
 * Restarts the shotgun's throw animation, colours the body and schedules its blood.
 */
#include "actors/death_effects/die_shotgun.h"

void DieShotgun::SetInfor(const ::MaterialInfo* info) {
  CharacterEffectDie::SetInfor(info);
  Stop(blood);
  if (AnimController) AnimController->Play(kThrownState);
  ColourBodySlots(body);
  AfterBloodDelay([this] { Play(blood); });
}
