// The house-ad network's error codes, numbered like the mediation service's own so that logs
// read the same on a phone and here.
#pragma once

namespace sdk {

enum class AdErrorCode : int {
  Unspecified = -1,
  AlreadyShowing = -23,
  NotReady = -24,
  NoNetwork = -1009,
  DisplayFailed = -4205,
  NoFill = 204,
};

}  // namespace sdk
