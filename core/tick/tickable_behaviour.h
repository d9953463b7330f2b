// A component base that is ticked by the TickManager while it is enabled; subclasses put their
// per-frame work in OnTickableUpdated.
#pragma once

#include "core/tick/i_tickable.h"
#include "engine/scene/component.h"

namespace Orvane::Core::Runtime::TickManager {

class TickableBehaviour : public engine::Component, public ITickable {
 public:
  void OnEnable() override { OnTickableEnabled(); }
  void OnDisable() override { OnTickableDisabled(); }

  void SetListIndex(int index) override { listIndex = index; }
  int GetListIndex() override { return listIndex; }
  // Needs the TickManager to exist: without it the engine logs the missing reference
  void OnTickableEnabled() override;
  void OnTickableDisabled() override;
  void OnTickableUpdated(float /*dt*/) override {}
  // One group for every subclass that does not choose its own
  int GetId() override;

 private:
  bool isAdded = false;
  int listIndex = -1;
};

}  // namespace Orvane::Core::Runtime::TickManager
