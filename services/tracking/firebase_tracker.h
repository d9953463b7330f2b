// The product-analytics tracker: every report goes straight to the analytics SDK.
#pragma once

#include <span>

#include "engine/scene/component.h"
#include "sdk/analytics/analytics.h"
#include "services/tracking/i_tracker.h"

namespace Orvane::Tracking {

// Stateless towards the SDK: overrides find it at the moment of the call, so nothing is queued and
// no order against the SDK's start-up is needed. The overloads with two or three parameters share
// LogList, and the others send for themselves. The host serves only the event log, so losing it
// stops the log lines but not the sends.
class FirebaseTracker : public ITracker {
 public:
  // `host` is the tracking manager, whose world's event log sees the reports
  explicit FirebaseTracker(engine::Component& host) : host_(&host) {}

  // Stays as an empty override because ITracker declares it pure and TrackingManager::Init calls
  // it on each tracker it creates.
  void Init() override {}
  void TrackScreen(std::string_view screen) override;
  void TrackEvent(std::string_view _eventName) override;
  void TrackEvent(std::string_view _eventName, std::string_view _paramName,
                  std::string_view _paramValue) override;
  void TrackEvent(std::string_view _eventName, std::string_view _paramName,
                  int32_t _paramValue) override;
  void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                  std::string_view _paramValue1, std::string_view _paramName2,
                  std::string_view _paramValue2) override;
  void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                  std::string_view _paramValue1, std::string_view _paramName2,
                  int32_t _paramValue2) override;
  void TrackEvent(std::string_view _eventName, std::string_view _paramName1, int32_t _paramValue1,
                  std::string_view _paramName2, int32_t _paramValue2) override;
  void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                  std::string_view _paramValue1, std::string_view _paramName2,
                  std::string_view _paramValue2, std::string_view _paramName3,
                  std::string_view _paramValue3) override;
  void TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                  std::string_view _paramValue1, std::string_view _paramName2,
                  std::string_view _paramValue2, std::string_view _paramName3,
                  int32_t _paramValue3) override;
  void TrackUserProperty(std::string_view _propertyName, std::string_view _propertyValue) override;
  void SetCollectDataEnabled(bool isEnabled) override { canCollectData = isEnabled; }

  bool canCollectData = true;

 private:
  // Borrows the caller's parameters for the length of the call; their order is kept in both the
  // SDK list and the log line.
  void LogList(std::string_view name, std::span<const sdk::analytics::Parameter> parameters);

  // Starts out set, since the constructor takes a reference; ReportToEventLog tests it before each
  // use.
  engine::Ref<engine::Component> host_;
};

}  // namespace Orvane::Tracking
