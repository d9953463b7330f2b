// The vendor SDKs of one run, as the game reaches them. A vendor's SDK is process-wide; so is
// this: the program creates one for its run and the game finds it through Current().
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "sdk/analytics/analytics.h"
#include "sdk/event_queue/event_queue.h"
#include "sdk/main_thread.h"
#include "sdk/remote_config/remote_config.h"
#include "sdk/social/social.h"

namespace sdk {

struct ServicesSettings {
  // Folder of the analytics queue; empty keeps it in memory
  std::filesystem::path dataDir;
  std::string remoteConfigUrl;
  std::string collectorUrl;
  std::string socialAppId;
  std::chrono::milliseconds timeout{3000};
  // Off: neither analytics nor the social SDK record or send anything
  bool collectionEnabled = true;
};

class Services {
 public:
  static constexpr const char* kQueueFile = "analytics-queue.db";

  // Becomes Current() until it is destroyed
  Services(ServicesSettings settings, MainThreadPost post);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // Null when the program made none
  static Services* Current();

  remote_config::RemoteConfig& remoteConfig() { return remoteConfig_; }
  analytics::Analytics& analytics() { return analytics_; }
  social::Social& social() { return social_; }
  event_queue::EventQueue& queue() { return queue_; }

 private:
  event_queue::EventQueue queue_;
  remote_config::RemoteConfig remoteConfig_;
  analytics::Analytics analytics_;
  social::Social social_;
  Services* previous_;
};

}  // namespace sdk
