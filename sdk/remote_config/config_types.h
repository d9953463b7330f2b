// The small types of the remote-configuration client: dependency status, settings, fetch info
// and the outcome of an asynchronous task.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace sdk::remote_config {

using SystemTime = std::chrono::system_clock::time_point;

enum class DependencyStatus {
  Available,
  // No service address is set
  UnavailableMissing,
  // The address is not an http://, https:// or file:// URL
  UnavailableInvalid,
  // Nothing is known yet
  UnavailableOther,
};

std::string_view ToString(DependencyStatus status);

struct ConfigSettings {
  // Lifts the fetch throttle, for a developer tuning values
  bool IsDeveloperMode = false;
};

enum class FetchStatus { Success, Failure, Pending };

enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
  FetchStatus LastFetchStatus = FetchStatus::Failure;
  // Invalid until a fetch has failed
  FetchFailureReason LastFetchFailureReason = FetchFailureReason::Invalid;
  // Of the last successful fetch; the epoch before one
  SystemTime FetchTime{};
  SystemTime ThrottledEndTime{};
};

enum class TaskState { Completed, Faulted, Cancelled };

enum class ValueSource { RemoteValue, DefaultValue, StaticValue };

// "2026-12-25 05:43:05 UTC"
std::string FormatTime(SystemTime time);

}  // namespace sdk::remote_config
