// The one entry point for analytics: every report fans out, in list order, to the trackers made
// from `trackerTypes`. With user-data collection off, events and user properties are dropped;
// screen names still go out.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/singleton/singleton.h"
#include "services/tracking/i_tracker.h"
#include "services/tracking/tracker_type.h"

namespace Orvane::Tracking {

// A static reporting interface over static state, with an instance needed only to configure and
// build the trackers. Init reads `trackerTypes`, creates the trackers with this object as their
// host and replaces the shared list; the static methods then read that list. Calls made before the
// first Init are harmless but their reports are lost.
class TrackingManager : public Orvane::Core::Runtime::Singleton::Singleton<TrackingManager> {
 public:
  static constexpr Orvane::Core::Runtime::Singleton::SingletonAttribute kSingletonAttribute{
      "AdManger", true};

  // Read only by Init, so a later change has no effect until Init runs again. The order here is
  // the order in which trackers receive each report.
  std::vector<TrackerType> trackerTypes;

  int ExecutionOrder() const override { return -5000; }

  static void SetEnableUserDataCollected(bool isEnabled);
  static void TrackScreen(std::string_view screen);
  static void TrackEvent(std::string_view _eventName);
  static void TrackEvent(std::string_view _eventName, std::string_view _paramName,
                         std::string_view _paramValue);
  static void TrackEvent(std::string_view _eventName, std::string_view _paramName,
                         int32_t _paramValue);
  static void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                         std::string_view _paramValue1, std::string_view _paramName2,
                         std::string_view _paramValue2);
  static void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                         std::string_view _paramValue1, std::string_view _paramName2,
                         int32_t _paramValue2);
  static void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                         int32_t _paramValue1, std::string_view _paramName2, int32_t _paramValue2);
  static void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                         std::string_view _paramValue1, std::string_view _paramName2,
                         std::string_view _paramValue2, std::string_view _paramName3,
                         std::string_view _paramValue3);
  static void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                         std::string_view _paramValue1, std::string_view _paramName2,
                         std::string_view _paramValue2, std::string_view _paramName3,
                         int32_t _paramValue3);
  static void TrackUserProperty(std::string_view _propertyName, std::string_view _propertyValue);

  // Tells the state of the switch alone; it can be true while no trackers exist yet.
  static bool CanCollectUserData() { return canCollectUserData_; }
  // Absent before the first Init
  static const std::optional<std::vector<std::shared_ptr<ITracker>>>& trackers() {
    return trackers_;
  }

  template <class V>
  void Reflect(V& v) {
    // Handed over as an lvalue, so a visitor can fill the list as well as read it; that has to
    // happen before Init to count.
    v("trackerTypes", trackerTypes);
  }

 protected:
  // Not static, unlike the reporting methods, since it needs the instance's list and passes the
  // instance on as host.
  void Init() override;

 private:
  // Defined in the .cpp, so it can only be instantiated there; a call from an inline method in
  // this header would fail to link elsewhere.
  template <class... Args>
  static void FanOut(const Args&... args);

  // Only Init assigns this.
  static inline std::optional<std::vector<std::shared_ptr<ITracker>>> trackers_;
  // Starts on, so events flow unless someone turns collection off.
  static inline bool canCollectUserData_ = true;
};

}  // namespace Orvane::Tracking
