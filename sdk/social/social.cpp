/*
 * Turns activation and app events into JSON records and pushes them to the event queue. They all
 * pass through Record, which adds the app id and the data-processing options in force at that
 * moment, so a later change of options leaves earlier records as they were. Recording does not
 * wait for Init to complete. The collection switch both drops new records here and sets the hold
 * on this source in the queue.
 */
#include "sdk/social/social.h"

namespace sdk::social {

Social::Social(event_queue::EventQueue& queue, std::string appId, bool collectionEnabled,
               MainThreadPost post)
    : queue_(queue), appId_(std::move(appId)), collectionEnabled_(true), post_(std::move(post)) {
  // Goes through the setter so that the queue's hold agrees with the flag from the start.
  SetCollectionEnabled(collectionEnabled);
}

Social::~Social() = default;

void Social::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
  onHideUnity_ = std::move(onHideUnity);
  std::weak_ptr<bool> alive = alive_;
  post_([this, alive, onInitComplete = std::move(onInitComplete)] {
    if (!alive.lock()) return;
    // Without an app id this stays false, yet onInitComplete still runs, so its receiver has to
    // ask IsInitialized().
    initialized_ = !appId_.empty();
    if (onInitComplete) onInitComplete();
  });
}

void Social::ActivateApp() {
  Record({{"kind", "activate_app"}});
}

void Social::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                         const AppEventParameters* parameters) {
  nlohmann::json record{{"kind", "app_event"}, {"name", name}};
  if (valueToSum) record["valueToSum"] = *valueToSum;
  nlohmann::json params = nlohmann::json::object();
  if (parameters) {
    for (const auto& [key, value] : *parameters) {
      nlohmann::json& slot = params[key];
      // Visiting keeps the JSON type: an int32_t becomes a number, a string stays a string.
      std::visit([&slot](const auto& v) { slot = v; }, value);
    }
  }
  record["params"] = std::move(params);
  Record(std::move(record));
}

void Social::SetDataProcessingOptions(std::vector<std::string> options) {
  dataProcessing_ = std::move(options);
}

void Social::ShowOwnScreen(bool shown) {
  // The handler hears whether the game is visible, hence the inversion.
  if (onHideUnity_) onHideUnity_(!shown);
}

void Social::SetCollectionEnabled(bool enabled) {
  collectionEnabled_ = enabled;
  queue_.SetSourceHeld(std::string(kSource), !enabled);
}

void Social::Record(nlohmann::json record) {
  if (!collectionEnabled_) return;
  record["app_id"] = appId_;
  record["data_processing_options"] = dataProcessing_;
  queue_.Push(kSource, std::move(record));
}

}  // namespace sdk::social
