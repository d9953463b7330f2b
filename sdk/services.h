// The vendor SDKs of one run, as the game reaches them. The program creates them for its world,
// which keeps them as a service: the game finds them through Of(world), never another world's.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/scene/object_world.h"
#include "sdk/analytics/analytics.h"
#include "sdk/event_queue/event_queue.h"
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

  // Completions go to the world's main-thread queue, and the world finds these through Of until
  // they are destroyed, which must be before the world
  Services(ServicesSettings settings, engine::ObjectWorld& world);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // Null when the program made none for this world
  static Services* Of(const engine::ObjectWorld& world);

  remote_config::RemoteConfig& remoteConfig() { return remoteConfig_; }
  analytics::Analytics& analytics() { return analytics_; }
  social::Social& social() { return social_; }
  event_queue::EventQueue& queue() { return queue_; }

 private:
  event_queue::EventQueue queue_;
  remote_config::RemoteConfig remoteConfig_;
  analytics::Analytics analytics_;
  social::Social social_;
  engine::ObjectWorld& world_;
};

}  // namespace sdk
