// The root of every level template: starts the level when it is created.
#pragma once

#include <cstdint>

#include "engine/component.h"

class LevelController : public engine::Component {
 public:
  // Crewmates following the crowd at the last recount
  int32_t TotalCrewmateSelect = 0;

  // Called by the game controller right after the level object is created
  void Init();

  template <class V>
  void Reflect(V&) {}
};
