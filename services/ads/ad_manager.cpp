/*
 * Decides whether an ad request reaches the network module or is answered at once through the
 * caller's callbacks. Interstitials wait until more than nextInterTime seconds have passed since
 * lastTimeShowInter; showing one restarts that interval, and a reward or a close can do so too,
 * depending on the settings. The module reports back through the started and closed methods, which
 * raise the bus events. Without a module, requests still finish through their callbacks.
 */
#include "services/ads/ad_manager.h"

#include "core/events/event_manager.h"
#include "engine/base/log.h"
#include "engine/world.h"
#include "services/ads/applovin_module.h"

namespace Orvane::Ads {

using Orvane::Core::Runtime::EventManager::EventManager;

void AdManager::Init() {
  loadAdsTimer = checkLoadAdsInterval;
  _adsModule = std::make_unique<ApplovinModule>();
  _adsModule->Init(this, AndroidUnitId.ToMap(), IOSUnitId.ToMap());
  // Start-up counts as the last interstitial: with the default of 45 s, requests are refused until
  // more than 45 s have passed.
  lastTimeShowInter = WallClock::Current().Now();
}

void AdManager::UseAdsModule(std::unique_ptr<IAdsModule> module) {
  // The former module is destroyed here, before the new one is initialised, so its SDK handlers
  // are gone by then.
  _adsModule = std::move(module);
  if (_adsModule) _adsModule->Init(this, AndroidUnitId.ToMap(), IOSUnitId.ToMap());
}

void AdManager::Start() {
  nextInterTime = interAdsIntervalTime;
}

void AdManager::Update() {
  // Unscaled time keeps the load checks going while the game's time scale is zero.
  loadAdsTimer -= world().time().unscaledDeltaTime;
  if (loadAdsTimer > 0.0f) return;
  loadAdsTimer = checkLoadAdsInterval;
  if (_adsModule) _adsModule->CheckLoadAds();
}

double AdManager::SecondsSinceLastInter() const {
  return std::chrono::duration<double>(WallClock::Current().Now() - lastTimeShowInter).count();
}

void AdManager::ShowInterstitialAds(std::function<void()> closeCallback) {
  world().events().Emit("ad_requested", {{"type", "Interstitial"}, {"placement", nullptr}});
  // ShowInterAds stands last because it shows the ad: it may run only when the other conditions
  // hold. The comparison is strict, so with nextInterTime at 45 a request at 45.0 s is refused and
  // one at 45.1 s passes. The callback is passed as a copy because it is still needed below when
  // the module declines.
  if (shouldShowInter && !isFakeAds && SecondsSinceLastInter() > nextInterTime && _adsModule &&
      _adsModule->ShowInterAds(closeCallback)) {
    lastTimeShowInter = WallClock::Current().Now();
    return;
  }
  // No ad is coming, so the game goes on at once as if one had closed.
  if (closeCallback) closeCallback();
}

void AdManager::OnInterStarted() {
  RaiseStart(AdsType::Interstitial);
}

void AdManager::OnInterClosed() {
  adsCloseEvent.adsType = AdsType::Interstitial;
  // With the flag set the interval counts from the close, not the show: an ad that stayed up for
  // 30 s then uses up none of the 45 s.
  if (isResetInterAfterFinished) lastTimeShowInter = WallClock::Current().Now();
  nextInterTime = interAdsIntervalTime;
  EventManager::Instance().Raise(adsCloseEvent);
}

void AdManager::ResetAdsParameter() {
  if (!isResetInterAfterReward) return;
  lastTimeShowInter = WallClock::Current().Now();
  nextInterTime = interAfterRewardTime;
}

void AdManager::SetNextInterTime(bool isAfterReward) {
  nextInterTime = isAfterReward ? interAfterRewardTime : interAdsIntervalTime;
}

bool AdManager::ShowRewardedVideo(std::function<void()> closeRewardCallback,
                                  std::function<void()> skipRewardCallback,
                                  const std::string& placement) {
  nlohmann::ordered_json fields{{"type", "Rewarded"}, {"placement", nullptr}};
  if (!placement.empty()) fields["placement"] = placement;
  world().events().Emit("ad_requested", fields);
  // No authoring editor runs this game, so only fake ads skip the network
  if (isFakeAds) {
    if (closeRewardCallback) closeRewardCallback();
    return true;
  }
  // Tries the rewarded ad, then a loaded interstitial, then gives up. From here on true means an
  // ad has taken over the callbacks, and false means the skip callback, if given, has already run.
  if (!_adsModule) {
    engine::Log::Info("<color=cyan>=>applovinModule is null</color>");
  } else if (_adsModule->ShowRewardAds(closeRewardCallback, skipRewardCallback) ||
             CheckShowInterWhenNoReward(closeRewardCallback)) {
    return true;
  }
  if (skipRewardCallback) skipRewardCallback();
  return false;
}

bool AdManager::CheckShowInterWhenNoReward(std::function<void()> closeRewardCallback) {
  // The caller has already ruled out a null module. The reward callback becomes the interstitial's
  // close callback, so closing that ad grants the reward; shouldShowInter and the interval are not
  // consulted.
  if (!isShowInterWhenNoReward || !_adsModule->IsInterstitalAdsLoaded()) return false;
  _adsModule->ShowInterAds(std::move(closeRewardCallback));
  return true;
}

bool AdManager::IsRewardedVideoLoaded() {
  return _adsModule && _adsModule->IsRewardAdsLoaded();
}

void AdManager::OnRewardedStarted() {
  RaiseStart(AdsType::Rewarded);
}

void AdManager::OnRewardedClosed() {
  adsCloseEvent.adsType = AdsType::Rewarded;
  EventManager::Instance().Raise(adsCloseEvent);
}

void AdManager::RaiseStart(AdsType type) {
  adsStartEvent.adsType = type;
  // Emitted before the bus listeners run, so whatever they emit comes after it.
  world().events().Emit("ad_shown", {{"type", AdsTypeName(type)}});
  EventManager::Instance().Raise(adsStartEvent);
}

void AdManager::ShowBanner(BannerPos bannerPos) {
  if (shouldShowBanner && _adsModule) _adsModule->ShowBanner(bannerPos);
}

void AdManager::HideBanner(BannerPos bannerPos) {
  // Not gated by shouldShowBanner, so a banner can still be hidden after the flag was turned off.
  if (_adsModule) _adsModule->HideBanner(bannerPos);
}

void AdManager::SetAdsConfig(bool _isShowBanner, bool _isUserClassified,
                             bool _isResetInterAfterReward, bool _shoulShowInter,
                             bool _isShowInterWhenNoReward, bool _isResetInterAfterFinished,
                             float _interAdsIntervalFreeUserTime, float _interAdsIntervalTime,
                             float _interAfterRewardTime) {
  interAdsIntervalFreeUserTime = _interAdsIntervalFreeUserTime;
  // nextInterTime is not touched here: a wait already chosen, say 45 s, keeps its length until a
  // close, a reward or a setter picks another.
  interAdsIntervalTime = _interAdsIntervalTime;
  interAfterRewardTime = _interAfterRewardTime;
  shouldShowBanner = _isShowBanner;
  isUserClassified = _isUserClassified;
  isResetInterAfterReward = _isResetInterAfterReward;
  shouldShowInter = _shoulShowInter;
  isShowInterWhenNoReward = _isShowInterWhenNoReward;
  isResetInterAfterFinished = _isResetInterAfterFinished;
  // Has to follow the assignment of shouldShowBanner, which ShowBanner checks.
  if (_isShowBanner) ShowBanner(BannerPos::Bottom);
}

}  // namespace Orvane::Ads
