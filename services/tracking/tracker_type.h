// Which analytics services the tracking manager reports to.
#pragma once

#include <cstdint>

namespace Orvane::Tracking {

enum class TrackerType : uint8_t {
  Firebase = 0,
  Facebook = 1,
};

}  // namespace Orvane::Tracking
