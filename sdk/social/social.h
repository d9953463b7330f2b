// The social network SDK's client: an asynchronous initialisation that needs an app id, app
// activation and app events, recorded in the durable queue under the source "social", and the
// data-processing options of its advertising part, sent with every record.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sdk/event_queue/event_queue.h"
#include "sdk/main_thread.h"

namespace sdk::social {

using AppEventValue = std::variant<std::string, int32_t>;
using AppEventParameters = std::map<std::string, AppEventValue>;

class Social {
 public:
  static constexpr std::string_view kSource = "social";

  // Without an app id the initialisation fails
  Social(event_queue::EventQueue& queue, std::string appId, bool collectionEnabled,
         MainThreadPost post);
  ~Social();
  Social(const Social&) = delete;
  Social& operator=(const Social&) = delete;

  bool IsInitialized() const { return initialized_; }
  // Both handlers run on the main thread; `onHideUnity` hears false while the SDK's own screens
  // cover the game and true when they leave it
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity);
  void ActivateApp();
  void LogAppEvent(std::string_view name, std::optional<float> valueToSum = std::nullopt,
                   const AppEventParameters* parameters = nullptr);
  void SetDataProcessingOptions(std::vector<std::string> options);
  const std::vector<std::string>& dataProcessingOptions() const { return dataProcessing_; }
  // The SDK's own screen (a login or share dialog) opens or closes over the game
  void ShowOwnScreen(bool shown);
  void SetCollectionEnabled(bool enabled);

 private:
  void Record(nlohmann::json record);

  event_queue::EventQueue& queue_;
  std::string appId_;
  bool collectionEnabled_;
  MainThreadPost post_;
  bool initialized_ = false;
  std::function<void(bool)> onHideUnity_;
  std::vector<std::string> dataProcessing_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sdk::social
