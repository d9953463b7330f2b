// The game's one entry to advertising: paces interstitials by the wall clock, runs the rewarded
// request with its fall-backs, gates the banner, keeps the network warm with a load check on
// real time and announces every full-screen ad on the event bus. Persistent; created from the
// template "AdManger".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/singleton/serialized_singleton.h"
#include "core/singleton/singleton_attribute.h"
#include "services/ads/ads_types.h"
#include "services/ads/ads_unit_ids.h"
#include "services/ads/i_ads_module.h"
#include "services/ads/wall_clock.h"

namespace Orvane::Ads {

class AdManager : public Orvane::Core::Runtime::Singleton::SerializedSingleton<AdManager> {
 public:
  static constexpr Orvane::Core::Runtime::Singleton::SingletonAttribute kSingletonAttribute{
      "AdManger", true};

  bool shouldShowBanner = true;
  bool shouldShowInter = true;
  bool isFakeAds = false;
  bool showAdsOnEditor = false;
  float checkLoadAdsInterval = 10.0f;
  AdsUnitIds AndroidUnitId;
  AdsUnitIds IOSUnitId;

  AdsUnitIds& IosUnitId() { return IOSUnitId; }

  void Start() override;
  void Update() override;

  void ResetAdsParameter();
  void SetAdsConfig(bool _isShowBanner, bool _isUserClassified, bool _isResetInterAfterReward,
                    bool _shoulShowInter, bool _isShowInterWhenNoReward,
                    bool _isResetInterAfterFinished, float _interAdsIntervalFreeUserTime,
                    float _interAdsIntervalTime, float _interAfterRewardTime);
  void SetShouldShowBanner(bool shouldShow) { shouldShowBanner = shouldShow; }
  void ShowBanner(BannerPos bannerPos);
  void HideBanner(BannerPos bannerPos);
  void OnInterStarted();
  void OnInterClosed();
  void SetShouldShowInter(bool shouldShow) { shouldShowInter = shouldShow; }
  void ShowInterstitialAds(std::function<void()> closeCallback);
  void SetNextInterTime(float _nextInterTime) { nextInterTime = _nextInterTime; }
  void OnRewardedStarted();
  void OnRewardedClosed();
  bool ShowRewardedVideo(std::function<void()> closeRewardCallback,
                         std::function<void()> skipRewardCallback = {},
                         const std::string& placement = {});
  bool IsRewardedVideoLoaded();

  // Puts another network module in place of the SDK's and initialises it; null leaves none
  void UseAdsModule(std::unique_ptr<IAdsModule> module);

  template <class V>
  void Reflect(V& v) {
    v("shouldShowBanner", shouldShowBanner);
    v("shouldShowInter", shouldShowInter);
    v("isFakeAds", isFakeAds);
    v("showAdsOnEditor", showAdsOnEditor);
    v("checkLoadAdsInterval", checkLoadAdsInterval);
    v("AndroidUnitId", AndroidUnitId);
    v("IOSUnitId", IOSUnitId);
  }

 protected:
  void Init() override;

 private:
  void SetNextInterTime(bool isAfterReward);
  bool CheckShowInterWhenNoReward(std::function<void()> closeRewardCallback);
  // Seconds on the wall clock since the interval began; negative after the clock went back
  double SecondsSinceLastInter() const;
  void RaiseStart(AdsType type);

  std::unique_ptr<IAdsModule> _adsModule;
  WallClock::TimePoint lastTimeShowInter;
  float loadAdsTimer = 0.0f;
  float nextInterTime = 0.0f;
  bool isUserClassified = true;
  bool isResetInterAfterReward = true;
  float interAdsIntervalFreeUserTime = 30.0f;
  float interAdsIntervalTime = 45.0f;
  float interAfterRewardTime = 45.0f;
  bool isShowInterWhenNoReward = true;
  bool isResetInterAfterFinished = false;
  AdsStartEvent adsStartEvent;
  AdsCloseEvent adsCloseEvent;
};

}  // namespace Orvane::Ads
