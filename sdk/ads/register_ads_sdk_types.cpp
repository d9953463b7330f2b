/*
 * Makes AdNetworkSettings known to the given type registry under that name.
 */
#include "sdk/ads/register_ads_sdk_types.h"

#include "sdk/ads/ad_network_settings.h"

namespace sdk {

void RegisterAdsSdkTypes(engine::TypeRegistry& types) {
  types.Register<AdNetworkSettings>("AdNetworkSettings");
}

}  // namespace sdk
