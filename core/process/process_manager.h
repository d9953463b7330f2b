// Owns the running processes, advances them in launch order and retires those that ended,
// launching their chained successors.
#pragma once

#include <memory>
#include <vector>

#include "core/process/process.h"

namespace Orvane::Core::Runtime::Process {

// Main thread only. The manager keeps every listed process alive; a retired process is released
// unless someone else still holds it. A pass allocates nothing once the lists have grown to the
// largest number of processes retired or chained in one pass.
class ProcessManager {
 public:
  ProcessManager();
  ProcessManager(const ProcessManager&) = delete;
  ProcessManager& operator=(const ProcessManager&) = delete;

  // Lists the process and starts it at once, so OnBegin runs before this returns; its first
  // Update comes with the next pass (or later in the current one, when launched during a pass).
  // A null process is ignored.
  void LaunchProcess(std::shared_ptr<Process> process);
  void UpdateProcesses(float dt);
  // Skips processes that ended but are still listed
  void PauseProcesses(bool isPause);

 private:
  void TerminateProcess(std::shared_ptr<Process> process);
  void CancelProcess(std::shared_ptr<Process> process);
  void UpdateProcessList();

  std::vector<std::shared_ptr<Process>> processes_;
  std::vector<std::shared_ptr<Process>> toRemove_;
  std::vector<std::shared_ptr<Process>> toStart_;
};

}  // namespace Orvane::Core::Runtime::Process
