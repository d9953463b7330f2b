// A chest that hides itself when spawned.
#pragma once

#include "engine/scene/component.h"

class ChestManager : public engine::Component {
 public:
  void OnSpawn();

  template <class V>
  void Reflect(V& v) {
    v.Message("OnSpawn", &ChestManager::OnSpawn);
  }
};
