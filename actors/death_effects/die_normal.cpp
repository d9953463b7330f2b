#include "actors/death_effects/die_normal.h"

#include "engine/base/log.h"
#include "engine/scene/describe.h"

void DieNormal::SetInfor(const ::MaterialInfo* info) {
  CharacterEffectDie::SetInfor(info);
  // The base has coloured both surfaces; this kind is authored with both
  if (!meshCap || !meshThanDuoi) {
    engine::Log::Warning(engine::Describe(*this) + ": needs both meshCap and meshThanDuoi");
  }
  AfterBloodDelay([this] { Play(effVungMau); });
}
