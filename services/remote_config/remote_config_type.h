// How a remote parameter's text is read and stored.
#pragma once

#include <cstdint>

namespace Orvane::RemoteConfig {

enum class RemoteConfigType : int32_t {
  BOOL = 0,
  INT = 1,
  STRING = 2,
};

}  // namespace Orvane::RemoteConfig
