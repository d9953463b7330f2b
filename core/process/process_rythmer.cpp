// The frame hook of the process rythmer.
#include "core/process/process_rythmer.h"

#include "engine/base/time.h"

namespace Orvane::Core::Runtime::Process {

void ProcessRythmer::Update() {
  if (useEngineTime) processManager_.UpdateProcesses(time().deltaTime);
}

}  // namespace Orvane::Core::Runtime::Process
