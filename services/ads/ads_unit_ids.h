// A map from ad format to ad unit id as the manager's template holds it: one field per format.
#pragma once

#include <map>
#include <string>

#include "services/ads/ads_types.h"

namespace Orvane::Ads {

struct AdsUnitIds {
  std::string Banner;
  std::string Interstitial;
  std::string Rewarded;

  // Only the formats that have a unit id
  std::map<AdsType, std::string> ToMap() const;

  template <class V>
  void Reflect(V& v) {
    v("Banner", Banner);
    v("Interstitial", Interstitial);
    v("Rewarded", Rewarded);
  }
};

}  // namespace Orvane::Ads
