// The ordered level templates; level numbers past the end start again from the first.
#pragma once

#include <vector>

#include "engine/scene/asset.h"
#include "engine/scene/template.h"

class LevelData : public engine::Asset {
 public:
  std::vector<engine::Template*> Levels;

  // Null, with an error logged, when there are no templates
  engine::Template* LoadLevel(int level) const;
  // Which template a level number plays; -1 when there are none
  int TemplateIndex(int level) const;

  template <class V>
  void Reflect(V& v) {
    v("Levels", Levels);
  }
};
