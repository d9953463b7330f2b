// The social network's app-events tracker. Until the social SDK is initialised each send waits
// 3 s of unscaled time on its own and then goes out, initialised or not.
#pragma once

#include <functional>
#include <memory>

#include "engine/scene/component.h"
#include "sdk/social/social.h"
#include "services/tracking/i_tracker.h"

namespace Orvane::Tracking {

class FacebookTracker : public ITracker, public std::enable_shared_from_this<FacebookTracker> {
 public:
  static constexpr double kDeferredSendSeconds = 3.0;

  // `host` is the tracking manager: deferred sends wait as its routines, its world's event log
  // sees the sends and its time scale follows the SDK's screens
  explicit FacebookTracker(engine::Component& host) : host_(&host) {}

  void Init() override;
  void TrackScreen(std::string_view) override {}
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
  void TrackUserProperty(std::string_view, std::string_view) override {}
  void SetCollectDataEnabled(bool isEnabled) override { canCollectData = isEnabled; }

  bool canCollectData = true;
  sdk::social::AppEventParameters parameters;

 private:
  using Parameter = std::pair<std::string, sdk::social::AppEventValue>;

  void InitCallback();
  void OnHideUnity(bool isGameShown);
  // Runs the task now when the SDK is initialised, else after the deferred-send wait
  void TryToLogEvent(std::function<void()> logTask);
  void SendWithParameters(std::string_view name, std::vector<Parameter> values);
  void Log(const std::string& name, std::optional<float> valueToSum, bool withParameters);

  engine::Ref<engine::Component> host_;
};

}  // namespace Orvane::Tracking
