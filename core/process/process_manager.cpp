// One pass over the running processes and the retirement and chaining at its end.
#include "core/process/process_manager.h"

#include <algorithm>
#include <cstddef>
#include <functional>

namespace Orvane::Core::Runtime::Process {

namespace {
constexpr std::size_t kProcessesCapacity = 100;
constexpr std::size_t kPendingCapacity = 20;
}  // namespace

ProcessManager::ProcessManager() {
  processes_.reserve(kProcessesCapacity);
  toRemove_.reserve(kPendingCapacity);
  toStart_.reserve(kPendingCapacity);
}

void ProcessManager::LaunchProcess(std::shared_ptr<Process> process) {
  if (!process) return;
  Process& launched = *process;
  processes_.push_back(std::move(process));
  launched.Start();
}

void ProcessManager::UpdateProcesses(float dt) {
  // By index, reading the length each step: a process launched during the pass is appended and
  // reached in this pass, and the list may move while a process runs
  for (std::size_t i = 0; i < processes_.size(); ++i) {
    Process& process = *processes_[i];
    process.Update(dt);
    switch (process.State()) {
      case ProcessState::CANCELLED:
        CancelProcess(processes_[i]);
        break;
      case ProcessState::TERMINATED:
        TerminateProcess(processes_[i]);
        break;
      default:
        break;
    }
  }
  UpdateProcessList();
}

void ProcessManager::PauseProcesses(bool isPause) {
  for (std::size_t i = 0; i < processes_.size(); ++i) {
    Process& process = *processes_[i];
    const ProcessState state = process.State();
    if (state != ProcessState::TERMINATED && state != ProcessState::CANCELLED) {
      process.Pause(isPause);
    }
  }
}

// Takes its own reference: the callbacks may launch processes and so move the list
void ProcessManager::TerminateProcess(std::shared_ptr<Process> process) {
  process->OnTerminate();
  process->InvokeTerminateCallback();
  // A process whose termination handling changed its state stays listed
  if (process->State() == ProcessState::TERMINATED) toRemove_.push_back(process);
  for (const std::shared_ptr<Process>& next : process->Attached()) toStart_.push_back(next);
}

void ProcessManager::CancelProcess(std::shared_ptr<Process> process) {
  toRemove_.push_back(std::move(process));
}

void ProcessManager::UpdateProcessList() {
  if (!toRemove_.empty()) {
    // One sweep instead of a search and an erase per retired process; a process is listed once
    // (launching a listed process again is a caller error), so this removes what the per-process
    // erase would
    const auto address = [](const std::shared_ptr<Process>& p) { return p.get(); };
    std::ranges::sort(toRemove_, std::less<>{}, address);
    std::erase_if(processes_, [&](const std::shared_ptr<Process>& listed) {
      return std::ranges::binary_search(toRemove_, listed.get(), std::less<>{}, address);
    });
    toRemove_.clear();
  }

  for (const std::shared_ptr<Process>& next : toStart_) LaunchProcess(next);
  toStart_.clear();
}

}  // namespace Orvane::Core::Runtime::Process
