/*
 * Gives each ad format a fixed name, with a fallback for values outside the enumeration.
 */
#include "services/ads/ads_types.h"

namespace Orvane::Ads {

std::string_view AdsTypeName(AdsType type) {
  switch (type) {
    case AdsType::Banner:
      return "Banner";
    case AdsType::Interstitial:
      return "Interstitial";
    case AdsType::Rewarded:
      return "Rewarded";
  }
  return "Unknown";
}

}  // namespace Orvane::Ads
