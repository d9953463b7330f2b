// An adapter over one analytics service. Names and parameter names are texts; "int" values are
// 32-bit signed.
#pragma once

#include <cstdint>
#include <string_view>

namespace Orvane::Tracking {

// The common face through which TrackingManager drives its trackers: Init once, then whichever
// report methods the game calls. The argument types pick the TrackEvent overload, and an int
// followed by a text has none. The views are only sure to be valid during the call, so a tracker
// that sends later has to copy them.
class ITracker {
 public:
  virtual ~ITracker() = default;

  // The manager calls this before the tracker joins its list, so none of the manager's reports
  // arrive earlier.
  virtual void Init() = 0;
  virtual void TrackScreen(std::string_view screen) = 0;
  virtual void TrackEvent(std::string_view _eventName) = 0;
  virtual void TrackEvent(std::string_view _eventName, std::string_view _paramName,
                          std::string_view _paramValue) = 0;
  // A wider integer converts to this overload silently and loses its high bits: 4294967297 arrives
  // as 1.
  virtual void TrackEvent(std::string_view _eventName, std::string_view _paramName,
                          int32_t _paramValue) = 0;
  virtual void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                          std::string_view _paramValue1, std::string_view _paramName2,
                          std::string_view _paramValue2) = 0;
  virtual void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                          std::string_view _paramValue1, std::string_view _paramName2,
                          int32_t _paramValue2) = 0;
  virtual void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                          int32_t _paramValue1, std::string_view _paramName2,
                          int32_t _paramValue2) = 0;
  virtual void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                          std::string_view _paramValue1, std::string_view _paramName2,
                          std::string_view _paramValue2, std::string_view _paramName3,
                          std::string_view _paramValue3) = 0;
  virtual void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                          std::string_view _paramValue1, std::string_view _paramName2,
                          std::string_view _paramValue2, std::string_view _paramName3,
                          int32_t _paramValue3) = 0;
  virtual void TrackUserProperty(std::string_view _propertyName,
                                 std::string_view _propertyValue) = 0;
  // Passes on the manager's switch; the manager itself already withholds events and user
  // properties while it is off.
  virtual void SetCollectDataEnabled(bool isEnabled) = 0;
};

}  // namespace Orvane::Tracking
