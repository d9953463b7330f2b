/*
 * Builds the trackers from the configured types and passes each report to them in turn. The
 * tracker list and the collection switch are static, so the report methods need no instance, but
 * until Init has filled the list reports are dropped, not queued. The TrackEvent overloads all go
 * through FanOut, which applies the switch; screens and user properties loop over the list
 * themselves.
 */
#include "services/tracking/tracking_manager.h"

#include "services/tracking/facebook_tracker.h"
#include "services/tracking/firebase_tracker.h"

namespace Orvane::Tracking {

// Fills a local list and installs it only at the end, so a report made while a tracker is starting
// still goes to the previous list, or nowhere on the first run. A type listed twice yields two
// trackers, and each event then goes out twice.
void TrackingManager::Init() {
  std::vector<std::shared_ptr<ITracker>> created;
  created.reserve(trackerTypes.size());
  for (TrackerType type : trackerTypes) {
    std::shared_ptr<ITracker> tracker;
    switch (type) {
      case TrackerType::Firebase:
        tracker = std::make_shared<FirebaseTracker>(*this);
        break;
      case TrackerType::Facebook:
        // FacebookTracker derives from enable_shared_from_this, so it must be owned by a
        // shared_ptr for that to work; a plain member or stack object would not do.
        tracker = std::make_shared<FacebookTracker>(*this);
        break;
    }
    // A value outside the enum matches no case and leaves the pointer null; it is skipped and the
    // rest are still built.
    if (!tracker) continue;
    tracker->Init();
    created.push_back(std::move(tracker));
  }
  // Even an empty list makes the optional present, which is how "initialised with no trackers"
  // differs from "not yet initialised".
  trackers_ = std::move(created);
}

// The argument types pass through unchanged and select the ITracker overload: ("play_level",
// "level", 3) arrives with an int32_t and so reaches the numeric one on every tracker.
template <class... Args>
void TrackingManager::FanOut(const Args&... args) {
  if (!canCollectUserData_ || !trackers_) return;
  for (const auto& tracker : *trackers_) tracker->TrackEvent(args...);
}

void TrackingManager::SetEnableUserDataCollected(bool isEnabled) {
  // Stored before the early return, so a choice made ahead of Init still governs later events.
  canCollectUserData_ = isEnabled;
  if (!trackers_) return;
  for (const auto& tracker : *trackers_) tracker->SetCollectDataEnabled(isEnabled);
}

void TrackingManager::TrackScreen(std::string_view screen) {
  if (!trackers_) return;
  for (const auto& tracker : *trackers_) tracker->TrackScreen(screen);
}

void TrackingManager::TrackEvent(std::string_view _eventName) {
  FanOut(_eventName);
}

void TrackingManager::TrackEvent(std::string_view _eventName, std::string_view _paramName,
                                 std::string_view _paramValue) {
  FanOut(_eventName, _paramName, _paramValue);
}

void TrackingManager::TrackEvent(std::string_view _eventName, std::string_view _paramName,
                                 int32_t _paramValue) {
  FanOut(_eventName, _paramName, _paramValue);
}

void TrackingManager::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 std::string_view _paramValue2) {
  FanOut(_eventName, _paramName1, _paramValue1, _paramName2, _paramValue2);
}

void TrackingManager::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 int32_t _paramValue2) {
  FanOut(_eventName, _paramName1, _paramValue1, _paramName2, _paramValue2);
}

void TrackingManager::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 int32_t _paramValue1, std::string_view _paramName2,
                                 int32_t _paramValue2) {
  FanOut(_eventName, _paramName1, _paramValue1, _paramName2, _paramValue2);
}

void TrackingManager::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 std::string_view _paramValue2, std::string_view _paramName3,
                                 std::string_view _paramValue3) {
  FanOut(_eventName, _paramName1, _paramValue1, _paramName2, _paramValue2, _paramName3,
         _paramValue3);
}

void TrackingManager::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 std::string_view _paramValue2, std::string_view _paramName3,
                                 int32_t _paramValue3) {
  FanOut(_eventName, _paramName1, _paramValue1, _paramName2, _paramValue2, _paramName3,
         _paramValue3);
}

void TrackingManager::TrackUserProperty(std::string_view _propertyName,
                                        std::string_view _propertyValue) {
  // Repeats FanOut's two checks because FanOut can only call TrackEvent.
  if (!canCollectUserData_ || !trackers_) return;
  for (const auto& tracker : *trackers_) tracker->TrackUserProperty(_propertyName, _propertyValue);
}

}  // namespace Orvane::Tracking
