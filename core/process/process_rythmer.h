// Scene component that drives one process manager from the engine's frame loop.
#pragma once

#include "core/process/process_manager.h"
#include "engine/scene/component.h"

namespace Orvane::Core::Runtime::Process {

class ProcessRythmer : public engine::Component {
 public:
  // False: the component leaves its manager alone and the manager's owner calls UpdateProcesses
  bool useEngineTime = true;

  ::Orvane::Core::Runtime::Process::ProcessManager& ProcessManager() { return processManager_; }

  // Advances the manager by the frame's scaled time step
  void Update() override;

  template <class V>
  void Reflect(V& v) {
    v("useEngineTime", useEngineTime);
  }

 private:
  ::Orvane::Core::Runtime::Process::ProcessManager processManager_;
};

}  // namespace Orvane::Core::Runtime::Process
