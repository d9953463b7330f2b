/*
 * Gives the death effects their common means of colouring a victim's model and timing its blood.
 * SetInfor stores the material set that ColourBodySlots reads, so a derived effect calls the base
 * SetInfor before it colours its slots. Delayed blood is a tween call tied to this component,
 * which disabling the component cancels.
 */
#include "actors/death_effects/character_effect_die.h"

#include <string>

#include "actors/game_manager.h"
#include "engine/anim/tween_manager.h"
#include "engine/base/log.h"
#include "engine/scene/describe.h"
#include "engine/world.h"

void CharacterEffectDie::SetInfor(const ::MaterialInfo* info) {
  // Stored before the null check, so a reused effect does not keep the previous victim's set.
  MaterialInfo = info;
  if (!info) {
    engine::Log::Warning(engine::Describe(*this) +
                         ": has no material set; it keeps the model's own colours");
    return;
  }
  if (meshCap) meshCap->SetMaterial(info->Cap);
  if (meshThanDuoi) meshThanDuoi->SetMaterial(info->Than);
}

void CharacterEffectDie::OnDisable() {
  world().tweens().Kill(this);
}

bool CharacterEffectDie::IsBlood() {
  auto manager = GameManager::Instance();
  return manager && manager->GameConfig && manager->GameConfig->isblood;
}

void CharacterEffectDie::AfterBloodDelay(std::function<void()> action) {
  // The target is what OnDisable kills by; without it a pending action could still run on an
  // effect that has been switched off.
  world().tweens().DelayedCall(kBloodDelay, std::move(action)).SetUpdate(true).SetTarget(this);
}

void CharacterEffectDie::Play(const engine::Ref<engine::ParticleSystem>& effect) {
  if (effect) effect->Play();
}

void CharacterEffectDie::Stop(const engine::Ref<engine::ParticleSystem>& effect) {
  if (effect) effect->Stop();
}

void CharacterEffectDie::AssignSlots(
    const engine::Ref<engine::MeshRenderer>& renderer,
    std::initializer_list<std::pair<size_t, engine::Material*>> slots) const {
  if (!renderer) {
    engine::Log::Warning(engine::Describe(*this) + ": has an empty body renderer entry");
    return;
  }
  // Changes a copy and assigns it once, so slots not named keep their material. On a renderer with
  // 2 slots, a pair for slot 4 is skipped while those for 0 and 1 still take effect.
  std::vector<engine::Material*> materials = renderer->materials;
  for (const auto& [slot, material] : slots) {
    if (slot >= materials.size()) {
      engine::Log::Warning(engine::Describe(*this) + ": renderer '" + renderer->name() + "' has " +
                           std::to_string(materials.size()) + " material slots, so slot " +
                           std::to_string(slot) + " is left out");
      continue;
    }
    materials[slot] = material;
  }
  renderer->materials = std::move(materials);
}

void CharacterEffectDie::ColourBodySlots(
    const std::vector<engine::Ref<engine::MeshRenderer>>& body) const {
  if (!MaterialInfo) return;
  for (size_t i = 0; i < body.size(); ++i) {
    // Asking the other renderers for slot 4 would bring a warning from each that lacks it.
    if (i == 0) {
      AssignSlots(body[i],
                  {{0, MaterialInfo->Cap}, {1, MaterialInfo->Than}, {4, MaterialInfo->Than}});
    } else {
      AssignSlots(body[i], {{0, MaterialInfo->Cap}, {1, MaterialInfo->Than}});
    }
  }
}
