// The ad manager's network module over the ad-mediation SDK: initialises it with the SDK key,
// picks the unit ids of the running platform, loads and shows interstitial and rewarded ads,
// keeps the callbacks of the ad in progress and turns the SDK's callbacks into the manager's
// start, close and reward-reset calls; drives the one banner.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/scene/object.h"
#include "sdk/ads/ad_error.h"
#include "services/ads/i_ads_module.h"

namespace sdk {
class AdMediationSdk;
struct AdReward;
}  // namespace sdk

namespace Orvane::Ads {

#if defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
inline constexpr bool kRunsOnIOS = true;
#else
inline constexpr bool kRunsOnIOS = false;
#endif

class ApplovinModule : public IAdsModule {
 public:
  explicit ApplovinModule(bool runsOnIOS = kRunsOnIOS) : runsOnIOS_(runsOnIOS) {}
  ~ApplovinModule() override;
  ApplovinModule(const ApplovinModule&) = delete;
  ApplovinModule& operator=(const ApplovinModule&) = delete;

  void Init(AdManager* _adManger, const std::map<AdsType, std::string>& androidUnitIds,
            const std::map<AdsType, std::string>& iosUnitIds) override;
  bool IsInterstitalAdsLoaded() override;
  bool ShowInterAds(std::function<void()> _onInterClosed) override;
  void InitializeBannerAds() override;
  void ShowBanner(BannerPos bannerPos) override;
  void HideBanner(BannerPos bannerPos) override;
  bool IsRewardAdsLoaded() override;
  bool ShowRewardAds(std::function<void()> _onRewardClose,
                     std::function<void()> _onRewardAdSkip) override;
  void CheckLoadAds() override;

  std::function<void()> onRewardAdsSkip;
  std::function<void()> onRewardAdsClosed;
  std::function<void()> onInterAdsClosed;
  bool IsRewarded = false;
  engine::Ref<AdManager> adManger;
  std::map<AdsType, std::string> adsUnitIds;

 private:
  void LoadInterstitial();
  void LoadRewardedAd();
  // Empty, with an error naming the format, when the manager's template has none
  const std::string& UnitId(AdsType type) const;
  void Subscribe();
  void OnSdkInitialized();
  void OnInterstitialLoadFailed(sdk::AdErrorCode code);
  void OnInterstitialFailedToDisplay();
  void OnInterstitialHidden();
  void OnRewardedAdLoadFailed(sdk::AdErrorCode code);
  void OnRewardedAdFailedToDisplay();
  void OnRewardedAdHidden();
  void EmitClosed(AdsType type, bool rewarded);
  void EmitLoadFailed(AdsType type, sdk::AdErrorCode code);

  bool runsOnIOS_;
  engine::Ref<sdk::AdMediationSdk> sdk_;
};

}  // namespace Orvane::Ads
