// What the ad manager needs of an ad network: initialise it, ask what is ready, show full-screen
// ads with the callbacks of their end, drive the banner and reload what is missing.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "services/ads/ads_types.h"

namespace Orvane::Ads {

class AdManager;

class IAdsModule {
 public:
  virtual ~IAdsModule() = default;

  virtual void Init(AdManager* _adManger, const std::map<AdsType, std::string>& androidUnitIds,
                    const std::map<AdsType, std::string>& iosUnitIds) = 0;
  virtual bool IsInterstitalAdsLoaded() = 0;
  // False when no interstitial was ready; the callback may be empty
  virtual bool ShowInterAds(std::function<void()> _onInterClosed) = 0;
  virtual void InitializeBannerAds() = 0;
  virtual void ShowBanner(BannerPos bannerPos) = 0;
  virtual void HideBanner(BannerPos bannerPos) = 0;
  virtual bool IsRewardAdsLoaded() = 0;
  // False when no rewarded ad was ready; either callback may be empty
  virtual bool ShowRewardAds(std::function<void()> _onRewardClose,
                             std::function<void()> _onRewardAdSkip) = 0;
  virtual void CheckLoadAds() = 0;
};

}  // namespace Orvane::Ads
