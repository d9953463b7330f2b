// Lifecycle transitions of a process.
#include "core/process/process.h"

#include <cstddef>

#include "engine/base/log.h"

namespace Orvane::Core::Runtime::Process {

namespace {
// Room reserved up front, not a limit; a sixth successor makes the vector grow.
constexpr std::size_t kAttachedCapacity = 5;
}  // namespace

Process::Process() {
  attached_.reserve(kAttachedCapacity);
}

void Process::Start() {
  state_ = ProcessState::STARTED;
  // Runs after the state is set, so an OnBegin that terminates or cancels is not overwritten.
  OnBegin();
}

void Process::Cancel() {
  engine::Log::Info("count down Cancel");
  state_ = ProcessState::CANCELLED;
}

void Process::Attach(std::shared_ptr<Process> process) {
  if (process) attached_.push_back(std::move(process));
}

}  // namespace Orvane::Core::Runtime::Process
