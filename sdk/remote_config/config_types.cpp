/*
 * Turns a dependency status and a point in time into text for people to read.
 */
#include "sdk/remote_config/config_types.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <string>

namespace sdk::remote_config {

std::string_view ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableOther:
      // Leaves the switch for the shared return, which also covers a value outside the enum.
      break;
  }
  return "UnavailableOther";
}

std::string FormatTime(SystemTime time) {
  // Without the cast to whole seconds, %S would print the clock's fraction too.
  return fmt::format("{:%Y-%m-%d %H:%M:%S} UTC",
                     std::chrono::time_point_cast<std::chrono::seconds>(time));
}

}  // namespace sdk::remote_config
