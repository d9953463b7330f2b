/*
 * Colours the hammer's surfaces and restarts its blood after the delay.
 */
#include "actors/death_effects/die_hammer.h"

void DieHammer::SetInfor(const ::MaterialInfo* info) {
  CharacterEffectDie::SetInfor(info);
  Stop(blood);
  // The slot list reads through `info`.
  if (info) {
    for (const auto& surface : SkinMeshRenderSurface) {
      AssignSlots(surface, {{0, info->Cap}, {1, info->Kinh}, {2, info->Than}});
    }
  }
  AfterBloodDelay([this] { Play(blood); });
}
