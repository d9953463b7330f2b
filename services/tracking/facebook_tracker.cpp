/*
 * Sends app events to the social SDK and mirrors each send in the game's event log. The TrackEvent
 * overloads pack their arguments into a task, which TryToLogEvent runs at once or leaves to a
 * routine on the host; the task ends in Log. Events with parameters share one member map, refilled
 * just before each send. Tasks and SDK callbacks hold the tracker weakly, so it has to be owned by
 * a shared_ptr before Init or any send.
 */
#include "services/tracking/facebook_tracker.h"

#include "engine/base/log.h"
#include "engine/world.h"
#include "sdk/services.h"
#include "services/tracking/tracker_report.h"

namespace Orvane::Tracking {
namespace {

constexpr std::string_view kFacebook = "Facebook";

// Null when the host is gone or its world has no services, so callers must test the result.
sdk::social::Social* SocialSdk(const engine::Ref<engine::Component>& host) {
  sdk::Services* services = host ? sdk::Services::Of(host->objectWorld()) : nullptr;
  return services ? &services->social() : nullptr;
}

bool SdkInitialized(const engine::Ref<engine::Component>& host) {
  auto* social = SocialSdk(host);
  return social && social->IsInitialized();
}

// The task is taken by value so that it lives in the coroutine's frame across the wait; a
// reference could dangle by then. Waiting in real time lets the send go out even while OnHideUnity
// holds the time scale at 0.
engine::Routine SendLater(std::function<void()> logTask) {
  co_await engine::WaitForSecondsRealtime{FacebookTracker::kDeferredSendSeconds};
  logTask();
}

}  // namespace

void FacebookTracker::Init() {
  parameters.clear();
  auto* social = SocialSdk(host_);
  if (social && social->IsInitialized()) {
    social->ActivateApp();
    return;
  }
  if (!social) {
    // Without an SDK nothing will ever call back, so the callback is run by hand; it finds no
    // initialised SDK and logs the failure.
    InitCallback();
    return;
  }
  // The SDK keeps these callbacks for as long as it likes. A weak pointer neither prolongs the
  // tracker's life nor leaves them calling into a destroyed one.
  std::weak_ptr<FacebookTracker> self = weak_from_this();
  social->Init(
      [self] {
        if (auto tracker = self.lock()) tracker->InitCallback();
      },
      [self](bool isGameShown) {
        if (auto tracker = self.lock()) tracker->OnHideUnity(isGameShown);
      });
}

void FacebookTracker::InitCallback() {
  // Checked again because being called does not prove success: Init also comes here when there is
  // no SDK.
  if (SdkInitialized(host_)) {
    SocialSdk(host_)->ActivateApp();
  } else {
    engine::Log::Error("Failed to Initialize the Facebook SDK");
  }
}

void FacebookTracker::OnHideUnity(bool isGameShown) {
  if (host_) host_->world().time().timeScale = isGameShown ? 1.0f : 0.0f;
}

void FacebookTracker::TryToLogEvent(std::function<void()> logTask) {
  if (SdkInitialized(host_)) {
    logTask();
    return;
  }
  // Each early send starts its own routine, so nothing is queued or merged. With the host gone the
  // task is dropped.
  if (host_) host_->StartCoroutine(SendLater(std::move(logTask)));
}

void FacebookTracker::Log(const std::string& name, std::optional<float> valueToSum,
                          bool withParameters) {
  // Does not ask whether the SDK is initialised, since a deferred task arrives here either way.
  // With no SDK at all the event log below still gets its line.
  if (auto* social = SocialSdk(host_))
    social->LogAppEvent(name, valueToSum, withParameters ? &parameters : nullptr);
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  if (withParameters) {
    for (const auto& [key, value] : parameters) {
      nlohmann::ordered_json& slot = params[key];
      // Visiting the variant keeps the value's own type, so a number stays a number in the JSON
      // instead of turning into text.
      std::visit([&slot](const auto& v) { slot = v; }, value);
    }
  }
  ReportToEventLog(host_, kFacebook, "event", name, std::move(params));
}

void FacebookTracker::TrackEvent(std::string_view _eventName) {
  std::weak_ptr<FacebookTracker> self = weak_from_this();
  // The name is copied into the task because the caller's view may be dead when a deferred send
  // runs. A plain event carries 1 as its value to sum and no parameters.
  TryToLogEvent([self, name = std::string(_eventName)] {
    if (auto tracker = self.lock()) tracker->Log(name, 1.0f, false);
  });
}

void FacebookTracker::SendWithParameters(std::string_view name, std::vector<Parameter> values) {
  std::weak_ptr<FacebookTracker> self = weak_from_this();
  // The arguments are captured now; the shared map is filled only when the send runs
  TryToLogEvent([self, name = std::string(name), values = std::move(values)] {
    auto tracker = self.lock();
    if (!tracker) return;
    // Clearing and filling here, right before Log, keeps waiting sends apart: if one with level
    // and another with skin are both deferred, each goes out with its own key only. A repeated
    // name keeps its last value.
    tracker->parameters.clear();
    for (const auto& [key, value] : values) tracker->parameters[key] = value;
    tracker->Log(name, std::nullopt, true);
  });
}

void FacebookTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName,
                                 std::string_view _paramValue) {
  SendWithParameters(_eventName, {{std::string(_paramName), std::string(_paramValue)}});
}

void FacebookTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName,
                                 int32_t _paramValue) {
  // The number is passed on as an int32_t, not as text, and Log hands it over in that form.
  SendWithParameters(_eventName, {{std::string(_paramName), _paramValue}});
}

void FacebookTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 std::string_view _paramValue2) {
  SendWithParameters(_eventName, {{std::string(_paramName1), std::string(_paramValue1)},
                                  {std::string(_paramName2), std::string(_paramValue2)}});
}

void FacebookTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 int32_t _paramValue2) {
  SendWithParameters(_eventName, {{std::string(_paramName1), std::string(_paramValue1)},
                                  {std::string(_paramName2), _paramValue2}});
}

void FacebookTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 int32_t _paramValue1, std::string_view _paramName2,
                                 int32_t _paramValue2) {
  SendWithParameters(_eventName, {{std::string(_paramName1), _paramValue1},
                                  {std::string(_paramName2), _paramValue2}});
}

void FacebookTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 std::string_view _paramValue2, std::string_view _paramName3,
                                 std::string_view _paramValue3) {
  SendWithParameters(_eventName, {{std::string(_paramName1), std::string(_paramValue1)},
                                  {std::string(_paramName2), std::string(_paramValue2)},
                                  {std::string(_paramName3), std::string(_paramValue3)}});
}

void FacebookTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 std::string_view _paramValue2, std::string_view _paramName3,
                                 int32_t _paramValue3) {
  SendWithParameters(_eventName, {{std::string(_paramName1), std::string(_paramValue1)},
                                  {std::string(_paramName2), std::string(_paramValue2)},
                                  {std::string(_paramName3), _paramValue3}});
}

}  // namespace Orvane::Tracking
