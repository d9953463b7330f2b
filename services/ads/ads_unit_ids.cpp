/*
 * Builds the format-to-id map, leaving blank fields out so that a lookup can detect a missing unit
 * id.
 */
#include "services/ads/ads_unit_ids.h"

namespace Orvane::Ads {

std::map<AdsType, std::string> AdsUnitIds::ToMap() const {
  std::map<AdsType, std::string> ids;
  if (!Banner.empty()) ids[AdsType::Banner] = Banner;
  if (!Interstitial.empty()) ids[AdsType::Interstitial] = Interstitial;
  if (!Rewarded.empty()) ids[AdsType::Rewarded] = Rewarded;
  return ids;
}

}  // namespace Orvane::Ads
