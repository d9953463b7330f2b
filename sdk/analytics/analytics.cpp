/*
 * Turns each analytics call into a JSON record whose "kind" tells events, user properties and
 * screens apart, and pushes it to the event queue. All records pass through Record, the one place
 * that tests whether collection is on.
 */
#include "sdk/analytics/analytics.h"

namespace sdk::analytics {

Analytics::Analytics(event_queue::EventQueue& queue, bool collectionEnabled)
    : queue_(queue), collectionEnabled_(true) {
  // Goes through the setter so that the queue's hold on the source matches the flag from the
  // start.
  SetAnalyticsCollectionEnabled(collectionEnabled);
}

void Analytics::Record(nlohmann::json record) {
  if (collectionEnabled_) queue_.Push(kSource, std::move(record));
}

void Analytics::LogEvent(std::string_view name) {
  Record({{"kind", "event"}, {"name", name}, {"params", nlohmann::json::object()}});
}

void Analytics::LogEvent(std::string_view name, std::string_view parameterName,
                         std::string_view value) {
  Record({{"kind", "event"}, {"name", name}, {"params", {{parameterName, value}}}});
}

void Analytics::LogEvent(std::string_view name, std::string_view parameterName, int64_t value) {
  Record({{"kind", "event"}, {"name", name}, {"params", {{parameterName, value}}}});
}

void Analytics::LogEvent(std::string_view name, std::span<const Parameter> parameters) {
  nlohmann::json params = nlohmann::json::object();
  for (const Parameter& parameter : parameters) {
    // Text stays a JSON string and an integer a number; a repeated name keeps the last value.
    std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
  }
  Record({{"kind", "event"}, {"name", name}, {"params", std::move(params)}});
}

void Analytics::SetUserProperty(std::string_view name, std::string_view value) {
  Record({{"kind", "user_property"}, {"name", name}, {"value", value}});
}

void Analytics::SetCurrentScreen(std::string_view screenName, std::string_view screenClass) {
  Record({{"kind", "screen"}, {"name", screenName}, {"class", screenClass}});
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
  collectionEnabled_ = enabled;
  // Records already queued are held back rather than deleted, and can leave once collection is on
  // again.
  queue_.SetSourceHeld(std::string(kSource), !enabled);
}

}  // namespace sdk::analytics
