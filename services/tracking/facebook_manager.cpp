/*
 * Hands the social SDK an empty options list, doing nothing when no services exist.
 */
#include "services/tracking/facebook_manager.h"

#include "sdk/services.h"

namespace Orvane::Tracking {

void FacebookManager::Init() {
  if (sdk::Services* services = sdk::Services::Of(objectWorld())) {
    services->social().SetDataProcessingOptions({});
  }
}

}  // namespace Orvane::Tracking
