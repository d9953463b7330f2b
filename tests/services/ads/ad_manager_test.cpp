/*
 * Checks when the ad manager lets an interstitial through, what a rewarded request falls back to
 * and how banners are gated. A fake module records the calls it gets in a list shared with the
 * test, and the test ends a shown ad by telling the module to close it. The pacing tests set the
 * wall clock by hand and ask through InterAt, which works out from the call list and the close
 * callback whether an ad came up. An interstitial needs strictly more than 45 s since the interval
 * last started, at first from the manager's creation.
 */
#include <memory>
#include <string>
#include <vector>

#include "ads_fixture.h"
#include "core/events/event_delegate.h"
#include "engine/base/log.h"
#include "fake_ads_module.h"

namespace {

using Orvane::Ads::AdManager;
using Orvane::Ads::AdsCloseEvent;
using Orvane::Ads::AdsStartEvent;
using Orvane::Ads::AdsType;
using Orvane::Ads::BannerPos;

class AdManagerTest : public AdsTest {
 protected:
  AdManagerTest() : manager_(MakeManager()) {
    auto module = std::make_unique<FakeAdsModule>(calls_);
    // The raw pointer is taken before the move, because the manager owns the module afterwards.
    // Calls made during installation are then cleared, so each test starts with an empty list.
    module_ = module.get();
    manager_.UseAdsModule(std::move(module));
    calls_.clear();
  }

  // Asks for an interstitial at wall-clock second `at`; true when one was shown
  bool InterAt(double at) {
    clock_.Set(at);
    calls_.clear();
    int closed = 0;
    manager_.ShowInterstitialAds([&closed] { ++closed; });
    // The module being asked is not enough: one with nothing ready also records ShowInterAds, but
    // the request then closes at once and closed is 1.
    const bool shown = !calls_.empty() && calls_.back() == "ShowInterAds" && closed == 0;
    if (!shown) {
      EXPECT_EQ(closed, 1) << "a request that shows nothing closes at once";
    }
    return shown;
  }

  std::vector<std::string> calls_;
  AdManager& manager_;
  // Owned by manager_, so it is not to be used once UseAdsModule has installed something else.
  FakeAdsModule* module_ = nullptr;
};

TEST_F(AdManagerTest, RightAfterStartAnInterstitialClosesAtOnceAndShowsNothing) {
  EXPECT_FALSE(InterAt(0.0));
  EXPECT_TRUE(calls_.empty()) << "the interval has not passed, the module is not asked";
  EXPECT_FALSE(InterAt(45.0)) << "exactly the interval is not yet enough";
  EXPECT_TRUE(InterAt(45.01));
}

TEST_F(AdManagerTest, TheCloseOfAnInterstitialRestartsTheIntervalOnlyWhenConfiguredTo) {
  // Shown at 50 s and closed at 80 s: the next one after 95 s, or after 125 s with the reset
  ASSERT_TRUE(InterAt(50.0));
  clock_.Set(80.0);
  module_->CloseInter();
  EXPECT_FALSE(InterAt(95.0));
  ASSERT_TRUE(InterAt(95.01));
  clock_.Set(100.0);
  module_->CloseInter();

  manager_.SetAdsConfig(false, true, true, true, true, true, 30, 45, 45);
  // This config turns the reset on. Shown at 150 s and closed at 180 s, the next one is due after
  // 180 + 45 = 225 s; counted from the showing it would have been 195 s.
  ASSERT_TRUE(InterAt(150.0));
  clock_.Set(180.0);
  module_->CloseInter();
  EXPECT_FALSE(InterAt(195.01)) << "the interval runs from the close";
  EXPECT_FALSE(InterAt(225.0));
  EXPECT_TRUE(InterAt(225.01));
}

TEST_F(AdManagerTest, AWatchedRewardAt100SecondsMovesTheNextInterstitialPast145) {
  clock_.Set(10.0);
  ASSERT_TRUE(manager_.ShowRewardedVideo([] {}));
  clock_.Set(100.0);
  // The reward was asked for at 10 s, but its close is what restarts the interval: 100 + 45 = 145
  // s, and exactly 145 s is still refused.
  module_->CloseRewardWatched();
  EXPECT_FALSE(InterAt(145.0));
  EXPECT_TRUE(InterAt(145.01));
}

TEST_F(AdManagerTest, SettingTheClockBackBlocksInterstitialsForThatLongMore) {
  ASSERT_TRUE(InterAt(50.0));
  module_->CloseInter();
  clock_.Set(50.0 - 600.0);
  // The elapsed time goes negative: the clock reads -504.99 s and the last showing was at 50 s,
  // which makes -554.99 s. Requests are refused until the clock has passed 95 s again.
  EXPECT_FALSE(InterAt(50.0 - 600.0 + 45.01)) << "ten minutes back";
  EXPECT_FALSE(InterAt(50.0 + 44.0));
  EXPECT_TRUE(InterAt(50.0 + 45.01));
}

TEST_F(AdManagerTest, GatesAndFakeAdsCloseInterstitialsAtOnce) {
  // Well past the first 45 s, so the refusals below come from the gates and not from the pacing.
  clock_.Set(100.0);
  manager_.SetShouldShowInter(false);
  EXPECT_FALSE(InterAt(100.0));
  manager_.SetShouldShowInter(true);
  manager_.isFakeAds = true;
  EXPECT_FALSE(InterAt(100.0));
  manager_.isFakeAds = false;
  module_->interReady = false;
  EXPECT_FALSE(InterAt(100.0));
  // InterAt clears the list, so this is the last request alone: with both gates open the module
  // was asked, and it had nothing ready.
  EXPECT_EQ(calls_, std::vector<std::string>{"ShowInterAds"});
}

TEST_F(AdManagerTest, TheRewardedRequestFallsBackInOrder) {
  struct Case {
    const char* label;
    bool rewardReady;
    bool interReady;
    bool interWhenNoReward;
    std::vector<std::string> calls;
    bool result;
    int rewards;  // at once or when the ad ends
    int skips;
  };
  const Case cases[] = {
      {"rewarded ready", true, true, true, {"ShowRewardAds"}, true, 1, 0},
      {"interstitial instead",
       false,
       true,
       true,
       {"ShowRewardAds", "IsInterstitalAdsLoaded", "ShowInterAds"},
       true,
       1,
       0},
      {"fall-back off", false, true, false, {"ShowRewardAds"}, false, 0, 1},
      {"nothing ready",
       false,
       false,
       true,
       {"ShowRewardAds", "IsInterstitalAdsLoaded"},
       false,
       0,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    module_->rewardReady = c.rewardReady;
    module_->interReady = c.interReady;
    manager_.SetAdsConfig(false, true, true, true, c.interWhenNoReward, false, 30, 45, 45);
    calls_.clear();
    int rewards = 0, skips = 0;
    EXPECT_EQ(manager_.ShowRewardedVideo([&] { ++rewards; }, [&] { ++skips; }, "skip"), c.result);
    EXPECT_EQ(calls_, c.calls);
    if (c.rewardReady) module_->CloseRewardWatched();
    // Closing the interstitial that stood in for the reward pays the reward too, so the counts are
    // compared only after whichever ad was shown has ended.
    if (!c.rewardReady && c.result) module_->CloseInter();
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(skips, c.skips);
  }
}

TEST_F(AdManagerTest, AnInterstitialInsteadOfARewardAnnouncesItselfAndKeepsThePacing) {
  AdsEventLog events;
  module_->rewardReady = false;
  // One second after creation an ordinary interstitial would be refused. The one shown in place of
  // a reward is not held to the interval, and neither its showing nor its close restarts it.
  clock_.Set(1.0);
  ASSERT_TRUE(manager_.ShowRewardedVideo([] {}));
  module_->CloseInter();
  EXPECT_EQ(events.seen, (std::vector<std::string>{"start Interstitial", "close Interstitial"}))
      << "no Rewarded start";
  EXPECT_FALSE(InterAt(45.0)) << "the interval still runs from creation";
  EXPECT_TRUE(InterAt(45.01));
}

TEST_F(AdManagerTest, FakeAdsRewardAtOnceAndAMissingModuleSkips) {
  manager_.isFakeAds = true;
  int rewards = 0, skips = 0;
  EXPECT_TRUE(manager_.ShowRewardedVideo([&] { ++rewards; }, [&] { ++skips; }));
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(calls_.empty());
  manager_.isFakeAds = false;
  manager_.UseAdsModule(nullptr);
  engine::LogCapture log;
  // Without a module the request returns false and runs the skip callback; the reward count stays
  // at the 1 from the fake ad.
  EXPECT_FALSE(manager_.ShowRewardedVideo([&] { ++rewards; }, [&] { ++skips; }));
  EXPECT_EQ(skips, 1);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "<color=cyan>=>applovinModule is null</color>"));
}

TEST_F(AdManagerTest, BannersAreGatedButAlwaysHidden) {
  manager_.SetShouldShowBanner(false);
  manager_.ShowBanner(BannerPos::Top);
  // Hiding works while the gate is shut, so a banner already on screen can still be taken down.
  // Only the refused ShowBanner is absent from the list.
  manager_.HideBanner(BannerPos::Top);
  manager_.SetShouldShowBanner(true);
  manager_.ShowBanner(BannerPos::Bottom);
  EXPECT_EQ(calls_, (std::vector<std::string>{"HideBanner 1", "ShowBanner 2"}));
  calls_.clear();
  manager_.SetAdsConfig(true, true, true, true, true, false, 30, 60, 90);
  EXPECT_EQ(calls_, std::vector<std::string>{"ShowBanner 2"}) << "the config shows the banner";
}

TEST_F(AdManagerTest, TheLoadCheckRunsEveryIntervalOfRealTimeWhileTheGameIsPaused) {
  // Scaled time stands still from here, so only a timer on unscaled time can reach its interval.
  // The check is due every 10 s: none by 9.9 s, one by 10.1 s, two by 20.1 s.
  world_.time().timeScale = 0.0f;
  Wait(9.9f);
  EXPECT_TRUE(calls_.empty());
  Wait(0.2f);
  EXPECT_EQ(calls_, std::vector<std::string>{"CheckLoadAds"});
  Wait(10.0f);
  EXPECT_EQ(calls_.size(), 2u);
}

}  // namespace
