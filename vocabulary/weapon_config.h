// Damage and range per weapon; entry k describes the weapon whose value is k.
#pragma once

#include <vector>

#include "engine/scene/asset.h"
#include "vocabulary/game_enums.h"

struct WeaponData {
  // Informative; lookups go by list position
  Weapon Type = Weapon::None;
  float Damage = 0.0f;
  // World units; becomes the holder's view radius
  float Range = 0.0f;

  template <class V>
  void Reflect(V& v) {
    v("Type", Type);
    v("Damage", Damage);
    v("Range", Range);
  }
};

class WeaponConfig : public engine::Asset {
 public:
  std::vector<WeaponData> Weapons;

  template <class V>
  void Reflect(V& v) {
    v("Weapons", Weapons);
  }
};
