// Base of the death effects: a prepared model of the dead character that takes the victim's
// material set, with blood whose timings each kind decides.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "vocabulary/material_info.h"

class CharacterEffectDie : public engine::Component {
 public:
  // Seconds of unscaled time before the delayed blood starts
  static constexpr float kBloodDelay = 0.2f;

  // Backpack surface; may be empty
  engine::Ref<engine::MeshRenderer> meshCap;
  // Lower body surface; may be empty
  engine::Ref<engine::MeshRenderer> meshThanDuoi;
  // The victim's material set, kept after SetInfor; null when none was found
  const ::MaterialInfo* MaterialInfo = nullptr;

  // Colours the effect with the victim's set; a null set leaves the model's own colours
  virtual void SetInfor(const ::MaterialInfo* info);

  // An effect taken back by its pool starts no late blood
  void OnDisable() override;

  template <class V>
  void Reflect(V& v) {
    v("meshCap", meshCap);
    v("meshThanDuoi", meshThanDuoi);
  }

 protected:
  // The blood switch of the game's tuning; off when there is no tuning
  static bool IsBlood();
  // Runs `action` after kBloodDelay, also while the game's time scale is 0; it dies with this
  void AfterBloodDelay(std::function<void()> action);
  static void Play(const engine::Ref<engine::ParticleSystem>& effect);
  static void Stop(const engine::Ref<engine::ParticleSystem>& effect);
  // Sets material slots by index; a slot the renderer lacks is skipped with a warning
  void AssignSlots(const engine::Ref<engine::MeshRenderer>& renderer,
                   std::initializer_list<std::pair<size_t, engine::Material*>> slots) const;
  // The katana and shotgun models: slot 0 backpack, slot 1 body, and on the first renderer
  // slot 4 body as well; nothing without a material set
  void ColourBodySlots(const std::vector<engine::Ref<engine::MeshRenderer>>& body) const;
};
