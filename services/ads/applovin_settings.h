// The application's account data on the ad-mediation service, kept out of the code: the content
// asset "ApplovinSettings" holds the SDK key (86 letters, digits, '-' or '_').
#pragma once

#include <string>

#include "engine/scene/asset.h"

namespace Orvane::Ads {

class ApplovinSettings : public engine::Asset {
 public:
  std::string sdkKey;

  template <class V>
  void Reflect(V& v) {
    v("sdkKey", sdkKey);
  }
};

}  // namespace Orvane::Ads
