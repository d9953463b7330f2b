/*
 * Sends screens, events and user properties to the analytics SDK and repeats each one in the
 * game's event log. Events with no parameter or one go straight to the SDK; those with two or
 * three are built into an array and pass through LogList, which derives both the SDK call and the
 * log line from it. Nothing is queued or kept between calls. A missing SDK skips only the SDK
 * call, as the report to the log is made regardless.
 */
#include "services/tracking/firebase_tracker.h"

#include <array>

#include "sdk/services.h"
#include "services/tracking/tracker_report.h"

namespace Orvane::Tracking {
namespace {

constexpr std::string_view kFirebase = "Firebase";

// Looked up anew for each call rather than stored, so a host that has gone or a world without
// services yields null and not a stale pointer.
sdk::analytics::Analytics* AnalyticsSdk(const engine::Ref<engine::Component>& host) {
  sdk::Services* services = host ? sdk::Services::Of(host->objectWorld()) : nullptr;
  return services ? &services->analytics() : nullptr;
}

// Copies both texts, so the parameter stays valid independently of the caller's views.
sdk::analytics::Parameter Text(std::string_view name, std::string_view value) {
  return {std::string(name), std::string(value)};
}

// Widens to 64 bits, the integer type the parameter's value holds here; every int32_t fits,
// negative ones included.
sdk::analytics::Parameter Number(std::string_view name, int32_t value) {
  return {std::string(name), static_cast<int64_t>(value)};
}

}  // namespace

void FirebaseTracker::TrackScreen(std::string_view screen) {
  if (auto* analytics = AnalyticsSdk(host_)) analytics->SetCurrentScreen(screen, "screenview");
  // The nested braces make a JSON object and not an array, because the inner list is a pair that
  // starts with a string: the result is {"class": "screenview"}.
  ReportToEventLog(host_, kFirebase, "screen", screen, {{"class", "screenview"}});
}

void FirebaseTracker::TrackEvent(std::string_view _eventName) {
  if (auto* analytics = AnalyticsSdk(host_)) analytics->LogEvent(_eventName);
  ReportToEventLog(host_, kFirebase, "event", _eventName);
}

void FirebaseTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName,
                                 std::string_view _paramValue) {
  if (auto* analytics = AnalyticsSdk(host_))
    analytics->LogEvent(_eventName, _paramName, _paramValue);
  ReportToEventLog(host_, kFirebase, "event", _eventName, {{_paramName, _paramValue}});
}

void FirebaseTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName,
                                 int32_t _paramValue) {
  if (auto* analytics = AnalyticsSdk(host_)) {
    // Widened in the same way as Number does for lists. The log line below takes the 32-bit value,
    // which prints as the same number.
    analytics->LogEvent(_eventName, _paramName, static_cast<int64_t>(_paramValue));
  }
  ReportToEventLog(host_, kFirebase, "event", _eventName, {{_paramName, _paramValue}});
}

void FirebaseTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 std::string_view _paramValue2) {
  // The array's length is deduced from its elements, and LogList receives it as a span. The span
  // owns nothing, so the array has to stay alive until LogList returns, which a local does.
  const std::array parameters{Text(_paramName1, _paramValue1), Text(_paramName2, _paramValue2)};
  LogList(_eventName, parameters);
}

void FirebaseTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 int32_t _paramValue2) {
  const std::array parameters{Text(_paramName1, _paramValue1), Number(_paramName2, _paramValue2)};
  LogList(_eventName, parameters);
}

void FirebaseTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 int32_t _paramValue1, std::string_view _paramName2,
                                 int32_t _paramValue2) {
  const std::array parameters{Number(_paramName1, _paramValue1), Number(_paramName2, _paramValue2)};
  LogList(_eventName, parameters);
}

void FirebaseTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 std::string_view _paramValue2, std::string_view _paramName3,
                                 std::string_view _paramValue3) {
  const std::array parameters{Text(_paramName1, _paramValue1), Text(_paramName2, _paramValue2),
                              Text(_paramName3, _paramValue3)};
  LogList(_eventName, parameters);
}

void FirebaseTracker::TrackEvent(std::string_view _eventName, std::string_view _paramName1,
                                 std::string_view _paramValue1, std::string_view _paramName2,
                                 std::string_view _paramValue2, std::string_view _paramName3,
                                 int32_t _paramValue3) {
  // Argument order is kept in the array, so the SDK and the log both see the two texts first and
  // the number last.
  const std::array parameters{Text(_paramName1, _paramValue1), Text(_paramName2, _paramValue2),
                              Number(_paramName3, _paramValue3)};
  LogList(_eventName, parameters);
}

// Serves any number of parameters; an empty span gives the log an empty object.
void FirebaseTracker::LogList(std::string_view name,
                              std::span<const sdk::analytics::Parameter> parameters) {
  if (auto* analytics = AnalyticsSdk(host_)) analytics->LogEvent(name, parameters);
  // The ordered variant keeps the parameters in the order given; the plain json type would sort
  // them by name.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& parameter : parameters) {
    // Stores the value under its own type, text or number. If two parameters share a name, the log
    // keeps the later value, while the SDK has been handed both.
    std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
  }
  ReportToEventLog(host_, kFirebase, "event", name, std::move(params));
}

void FirebaseTracker::TrackUserProperty(std::string_view _propertyName,
                                        std::string_view _propertyValue) {
  if (auto* analytics = AnalyticsSdk(host_))
    analytics->SetUserProperty(_propertyName, _propertyValue);
  // A property's value is always text, so a flag arrives as the string "false" and not as a JSON
  // boolean.
  ReportToEventLog(host_, kFirebase, "user_property", _propertyName, {{"value", _propertyValue}});
}

}  // namespace Orvane::Tracking
