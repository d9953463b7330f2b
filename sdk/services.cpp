/*
 * Builds the event queue first, hands it to analytics and the social client, and registers the
 * group with the world last, so Of finds it only fully built. Completions go through a reference
 * to that world.
 */
#include "sdk/services.h"

#include "sdk/main_thread.h"

namespace sdk {
namespace {

event_queue::EventQueueOptions QueueOptions(const ServicesSettings& settings) {
  event_queue::EventQueueOptions options;
  if (!settings.dataDir.empty()) {
    std::error_code ignored;
    std::filesystem::create_directories(settings.dataDir, ignored);
    options.file = settings.dataDir / Services::kQueueFile;
  }
  options.collectorUrl = settings.collectorUrl;
  options.timeout = settings.timeout;
  return options;
}

MainThreadPost PostInto(engine::ObjectWorld& world) {
  return [&world](std::function<void()> callback) { world.Post(std::move(callback)); };
}

}  // namespace

Services::Services(ServicesSettings settings, engine::ObjectWorld& world)
    : queue_(QueueOptions(settings), PostInto(world)),
      remoteConfig_({settings.remoteConfigUrl, settings.timeout}, PostInto(world)),
      analytics_(queue_, settings.collectionEnabled),
      social_(queue_, settings.socialAppId, settings.collectionEnabled, PostInto(world)),
      world_(world) {
  world_.SetService(this);
}

Services::~Services() {
  // A later Services may have been registered for this world, and its entry must survive. This
  // runs before the members are destroyed.
  if (world_.service<Services>() == this) world_.SetService<Services>(nullptr);
}

Services* Services::Of(const engine::ObjectWorld& world) {
  return world.service<Services>();
}

}  // namespace sdk
