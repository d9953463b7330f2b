// A weapon lying on the map: the first unarmed crewmate whose model touches its trigger volume
// takes the weapon, and the pickup vanishes with a burst.
#pragma once

#include <vector>

#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "vocabulary/game_enums.h"

namespace engine {
class Collider;
}  // namespace engine

class WeaponItem : public engine::Component {
 public:
  ::Weapon Weapon = ::Weapon::None;
  // One icon model per Weapon value, in enumerator order; an entry may be empty
  std::vector<engine::Ref<engine::GameObject>> IconWeapons;
  // Set once the weapon has been taken
  bool IsUsed = false;
  // Played as the pickup vanishes, so it must live outside the pickup's own object
  engine::Ref<engine::ParticleSystem> effPick;

  // Shows this pickup's own icon only
  void Init();
  void Hide();
  void Show();

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;

  template <class V>
  void Reflect(V& v) {
    v("Weapon", Weapon);
    v("IconWeapons", IconWeapons);
    v("IsUsed", IsUsed);
    v("effPick", effPick);
  }
};
