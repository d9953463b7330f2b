/*
 * Pairs each service component and asset class with the string under which the engine's type
 * registry knows it.
 */
#include "services/register_service_types.h"

#include "engine/scene/type_registry.h"
#include "services/ads/ad_manager.h"
#include "services/ads/applovin_settings.h"
#include "services/remote_config/remote_config_data.h"
#include "services/remote_config/remote_config_manager.h"
#include "services/services_config.h"
#include "services/tracking/facebook_manager.h"
#include "services/tracking/tracking_manager.h"

// The strings are the class names without their namespaces. Content refers to types by them, so a
// renamed class should keep its old string, or existing content no longer finds it.
void RegisterServiceTypes(engine::TypeRegistry& types) {
  types.Register<ServicesConfig>("ServicesConfig");
  types.Register<Orvane::RemoteConfig::RemoteConfigData>("RemoteConfigData");
  types.Register<Orvane::Tracking::TrackingManager>("TrackingManager");
  types.Register<Orvane::Tracking::FacebookManager>("FacebookManager");
  types.Register<Orvane::RemoteConfig::RemoteConfigManager>("RemoteConfigManager");
  types.Register<Orvane::Ads::AdManager>("AdManager");
  types.Register<Orvane::Ads::ApplovinSettings>("ApplovinSettings");
}
