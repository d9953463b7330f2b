// The death-effect templates, one per weapon kind, and the pooled instances handed out from them.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/asset.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"
#include "vocabulary/customisation_enums.h"
#include "vocabulary/game_enums.h"

namespace Orvane::Core::Runtime::Pool {
class FastPool;
}

class CharacterEffectDie;

// Every operation needs a live FastPoolManager in the scene. A missing manager, a kind without
// a template or a template without a CharacterEffectDie is logged as an error and yields null.
class PoolObject : public engine::Asset {
 public:
  // One template per kind, indexed by the Weapon value (0..5); the enemy variants index it by
  // the EquipType value
  std::vector<engine::Template*> enemydieEff;

  // The effect of kind k under the victim's parent, at the victim's world position and angles
  CharacterEffectDie* InstantiateImposterDieEffect(Weapon k, const engine::Transform& victim);
  // The effect of kind k at the top level, at a world position and Euler angles in degrees
  CharacterEffectDie* InstantiateEnemyDieEffect(EquipType k, glm::vec3 position,
                                                glm::vec3 eulerAngles);

  // Give an effect or a floating text back to its template's pool
  void DestroyImposterDie(Weapon k, const engine::Ref<engine::GameObject>& effect);
  void DestroyEnemyDie(EquipType k, const engine::Ref<engine::GameObject>& effect);
  void DestroyTextFly(const engine::Ref<engine::GameObject>& text);

  template <class V>
  void Reflect(V& v) {
    v("enemydieEff", enemydieEff);
    v("notEnoughText", notEnoughText);
  }

 private:
  std::shared_ptr<Orvane::Core::Runtime::Pool::FastPool> PoolOf(int kind) const;
  std::shared_ptr<Orvane::Core::Runtime::Pool::FastPool> PoolOf(const engine::Template* source,
                                                                const std::string& what) const;
  // A new copy wakes, and starts its particles, before it can be placed: they start again where
  // it now stands
  static void StartParticlesInPlace(CharacterEffectDie& effect);
  // Handed out already in place, the pose local to `parent`: its particles start where it
  // appears, not where it was kept
  CharacterEffectDie* HandOut(int kind, glm::vec3 position, glm::quat rotation,
                              engine::Transform* parent);

  // Floating text, only ever given back
  engine::Template* notEnoughText = nullptr;
};
