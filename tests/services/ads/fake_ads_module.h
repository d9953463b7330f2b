// A network module that records what the manager asks of it and ends its ads when told.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "services/ads/ad_manager.h"
#include "services/ads/i_ads_module.h"

// Stands in for a network without any timing: a show only stores the callbacks, and the ad lasts
// until the test calls one of the closing methods. Init has to come first, since shows and closes
// report to the manager it stores.
class FakeAdsModule : public Orvane::Ads::IAdsModule {
 public:
  // A reference to the test's own list, which must outlive the module. Queries are recorded as
  // well as actions, so an expected list has to include them.
  std::vector<std::string>& calls;
  bool interReady = true;
  bool rewardReady = true;
  std::function<void()> onInterClosed;
  std::function<void()> onRewardClose;
  std::function<void()> onRewardSkip;
  Orvane::Ads::AdManager* manager = nullptr;

  explicit FakeAdsModule(std::vector<std::string>& log) : calls(log) {}

  void Init(Orvane::Ads::AdManager* owner, const std::map<Orvane::Ads::AdsType, std::string>&,
            const std::map<Orvane::Ads::AdsType, std::string>&) override {
    manager = owner;
    calls.push_back("Init");
  }
  bool IsInterstitalAdsLoaded() override {
    calls.push_back("IsInterstitalAdsLoaded");
    return interReady;
  }
  bool ShowInterAds(std::function<void()> closed) override {
    calls.push_back("ShowInterAds");
    // A refusal is recorded but announces no start and drops the callback without running it.
    if (!interReady) return false;
    manager->OnInterStarted();
    onInterClosed = std::move(closed);
    return true;
  }
  void InitializeBannerAds() override { calls.push_back("InitializeBannerAds"); }
  void ShowBanner(Orvane::Ads::BannerPos pos) override {
    calls.push_back("ShowBanner " + std::to_string(static_cast<int>(pos)));
  }
  void HideBanner(Orvane::Ads::BannerPos pos) override {
    calls.push_back("HideBanner " + std::to_string(static_cast<int>(pos)));
  }
  bool IsRewardAdsLoaded() override {
    calls.push_back("IsRewardAdsLoaded");
    return rewardReady;
  }
  bool ShowRewardAds(std::function<void()> close, std::function<void()> skip) override {
    calls.push_back("ShowRewardAds");
    if (!rewardReady) return false;
    manager->OnRewardedStarted();
    onRewardClose = std::move(close);
    onRewardSkip = std::move(skip);
    return true;
  }
  void CheckLoadAds() override { calls.push_back("CheckLoadAds"); }

  // The ends of an ad as the real module reports them
  void CloseInter() {
    // The caller's callback runs before the manager hears of the close, so it sees the state from
    // before the close.
    if (onInterClosed) onInterClosed();
    manager->OnInterClosed();
  }
  void CloseRewardWatched() {
    // The order is part of what is imitated: pacing is reset first, then the reward is given, then
    // the close is reported. For an ad left early there is no such method; a test can run
    // onRewardSkip itself.
    manager->ResetAdsParameter();
    if (onRewardClose) onRewardClose();
    manager->OnRewardedClosed();
  }
};
