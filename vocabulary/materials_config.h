// The material sets of the nine colour variants.
#pragma once

#include <vector>

#include "engine/scene/asset.h"
#include "vocabulary/material_info.h"

class MaterialsConfig : public engine::Asset {
 public:
  std::vector<MaterialInfo> List;
  std::vector<MaterialBacground> MaterialBacgrounds;

  // The first set of that colour, or null
  const MaterialInfo* GetMatInfo(TypeCharacter type) const;

  template <class V>
  void Reflect(V& v) {
    v("List", List);
    v("MaterialBacgrounds", MaterialBacgrounds);
  }
};
