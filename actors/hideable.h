// Marks an object that is drawn only while the most recent view-cone scan that found it saw it.
#pragma once

#include "actors/i_hideable.h"
#include "engine/scene/component.h"

class Hideable : public engine::Component, public IHideable {
 public:
  // Enables the object's own mesh renderer
  void OnFOVEnter() override;
  // Disables it
  void OnFOVLeave() override;
};
