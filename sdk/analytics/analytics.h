// The product-analytics client: events with text or integer parameters, user properties and
// the current screen go into the durable queue under the source "analytics". With collection
// off nothing is recorded and nothing of the source leaves the queue.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "sdk/event_queue/event_queue.h"

namespace sdk::analytics {

struct Parameter {
  std::string name;
  std::variant<std::string, int64_t> value;
};

class Analytics {
 public:
  static constexpr std::string_view kSource = "analytics";

  Analytics(event_queue::EventQueue& queue, bool collectionEnabled);

  void LogEvent(std::string_view name);
  void LogEvent(std::string_view name, std::string_view parameterName, std::string_view value);
  void LogEvent(std::string_view name, std::string_view parameterName, int64_t value);
  void LogEvent(std::string_view name, std::span<const Parameter> parameters);
  void SetUserProperty(std::string_view name, std::string_view value);
  void SetCurrentScreen(std::string_view screenName, std::string_view screenClass);
  void SetAnalyticsCollectionEnabled(bool enabled);
  bool collectionEnabled() const { return collectionEnabled_; }

 private:
  void Record(nlohmann::json record);

  event_queue::EventQueue& queue_;
  bool collectionEnabled_;
};

}  // namespace sdk::analytics
