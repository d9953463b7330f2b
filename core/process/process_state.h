// The lifecycle states of a process.
#pragma once

#include <cstdint>

namespace Orvane::Core::Runtime::Process {

enum class ProcessState : std::int32_t {
  // Constructed, not launched
  CREATED = 0,
  // Launched; updated every pass
  STARTED = 1,
  // Finished normally; the manager runs its termination, then retires it
  TERMINATED = 2,
  // Abandoned; the manager retires it without termination
  CANCELLED = 3,
};

}  // namespace Orvane::Core::Runtime::Process
