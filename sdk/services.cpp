/*
 * Builds the SDK clients of one run around a single event queue and keeps the pointer behind
 * Current(). Analytics and social hold on to that queue, so it is declared first: built before
 * them and destroyed after them. A newer instance takes over as current, and its destruction
 * brings the earlier one back.
 */
#include "sdk/services.h"

namespace sdk {
namespace {

Services* current = nullptr;

event_queue::EventQueueOptions QueueOptions(const ServicesSettings& settings) {
  event_queue::EventQueueOptions options;
  if (!settings.dataDir.empty()) {
    // A folder that cannot be created raises no exception here; the path is still handed to the
    // queue.
    std::error_code ignored;
    std::filesystem::create_directories(settings.dataDir, ignored);
    options.file = settings.dataDir / Services::kQueueFile;
  }
  options.collectorUrl = settings.collectorUrl;
  options.timeout = settings.timeout;
  return options;
}

}  // namespace

Services::Services(ServicesSettings settings, MainThreadPost post)
    : queue_(QueueOptions(settings), post),
      remoteConfig_({settings.remoteConfigUrl, settings.timeout}, post),
      analytics_(queue_, settings.collectionEnabled),
      social_(queue_, settings.socialAppId, settings.collectionEnabled, post),
      previous_(current) {
  current = this;
}

Services::~Services() {
  if (current == this) current = previous_;
}

Services* Services::Current() {
  return current;
}

}  // namespace sdk
