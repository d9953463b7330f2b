// One colour variant's material set, and a numbered background material.
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/material.h"
#include "vocabulary/game_enums.h"

// Both records refer to materials through raw pointers that start null and are never deleted here,
// so copying a record shares its materials.
struct MaterialInfo {
  std::string Name;
  TypeCharacter Type = TypeCharacter::Cam;
  // Backpack
  engine::Material* Cap = nullptr;
  // Visor
  engine::Material* Kinh = nullptr;
  // Body
  engine::Material* Than = nullptr;
  engine::Material* Bonus = nullptr;

  template <class V>
  void Reflect(V& v) {
    v("Name", Name);
    v("Type", Type);
    v("Cap", Cap);
    v("Kinh", Kinh);
    v("Than", Than);
    v("Bonus", Bonus);
  }
};

struct MaterialBacground {
  int32_t id = 0;
  // May be null, as an entry can exist before a material is assigned.
  engine::Material* material = nullptr;

  template <class V>
  void Reflect(V& v) {
    v("id", id);
    v("material", material);
  }
};
