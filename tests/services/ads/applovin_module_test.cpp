/*
 * Drives the ad manager, its module and the house-ad network together, from a show request to the
 * callbacks, bus events and "ad_" event lines it causes. Tests tune the network's settings, step
 * frames to let ads load and play, and tap the overlay's close control to end them. The interval
 * between interstitials follows the test clock, which is moved separately from the frames. Closes
 * and display failures are reported in a later frame, so tests step a little before checking them.
 */
#include "services/ads/applovin_module.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/object_path.h"
#include "engine/ui/event_system.h"
#include "sdk/ads/ad_mediation_sdk.h"
#include "services/ads/ads_fixture.h"

namespace {

using Orvane::Ads::AdManager;
using Orvane::Ads::BannerPos;

// The manager of the shipped template over the real module and house-ad network, with a fast
// network whose behaviour each test sets
class ApplovinModuleTest : public AdsTest {
 protected:
  // The settings object belongs to this test's world and is shared with the network, so a test can
  // still change a rate after the manager has been made.
  ApplovinModuleTest() {
    settings_ = world_.resources().Load<sdk::AdNetworkSettings>("AdNetwork");
    settings_->initialiseSeconds = 0.0f;
    settings_->loadSeconds = 0.2f;
    settings_->rewardedSeconds = 4.0f;
    settings_->rewardedCloseSeconds = 1.0f;
    world_.events().SetObserver([this](const nlohmann::ordered_json& line) {
      // Keeps the "ad_" lines and drops the frame and time, which would tie the expected texts to
      // timing. The ordered JSON keeps the fields in the order they were written, so whole strings
      // can be compared.
      const std::string name = line["event"];
      if (name.rfind("ad_", 0) != 0) return;
      nlohmann::ordered_json fields = line;
      fields.erase("frame");
      fields.erase("t");
      fields.erase("event");
      events_.push_back(name + " " + fields.dump());
    });
  }

  // Made on first use, so a test can change the settings beforehand. The half second covers the
  // immediate initialisation and the 0.2 s load.
  AdManager& Manager() {
    if (!manager_) {
      manager_ = &MakeManager();
      Wait(0.5f);
    }
    return *manager_;
  }
  // Find makes no network, so one must already exist in the world.
  sdk::AdMediationSdk& Network() { return *sdk::AdMediationSdk::Find(world_); }
  // Goes through the event system as a player's tap does, so it fails if the control is absent or
  // cannot be clicked.
  bool TapClose() {
    return engine::EventSystem(world_).Tap(engine::FindObjectByPath(world_, "AdOverlay/Close")) ==
           engine::TapResult::Clicked;
  }
  bool ShowsAd() { return Network().IsShowingAd(); }

  sdk::AdNetworkSettings* settings_ = nullptr;
  AdManager* manager_ = nullptr;
  std::vector<std::string> events_;
};

TEST_F(ApplovinModuleTest, TheInitialisedNetworkGetsItsBannerAndBothAdsOfThePlatformsUnits) {
  engine::LogCapture log;
  AdManager& manager = Manager();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Applovin Load Inter"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "OnInterstitial Loaded "));
  EXPECT_TRUE(manager.IsRewardedVideoLoaded());
  EXPECT_TRUE(Network().IsRewardedAdReady("house-reward-android"));
  EXPECT_TRUE(Network().IsInterstitialReady("house-inter-android"));
  engine::GameObject* banner = engine::FindObjectByPath(world_, "AdBanner");
  ASSERT_NE(banner, nullptr) << "the banner is created";
  EXPECT_FALSE(banner->activeSelf()) << "but not shown";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

  // Swapping the module makes the same network load the other platform's unit, which the wait
  // gives it time to do.
  manager.UseAdsModule(std::make_unique<Orvane::Ads::ApplovinModule>(true));
  Wait(0.5f);
  EXPECT_TRUE(Network().IsRewardedAdReady("house-reward-ios")) << "iOS uses the iOS map";
}

TEST_F(ApplovinModuleTest, AWatchedRewardResetsThePacingRewardsAndThenAnnouncesTheClose) {
  AdManager& manager = Manager();
  AdsEventLog bus;
  std::vector<std::string> order;
  clock_.Set(100.0);
  // The reward callback notes how many bus events had been seen when it ran: "reward 1" means that
  // the start was announced and the close was not.
  ASSERT_TRUE(manager.ShowRewardedVideo(
      [&] { order.push_back("reward " + std::to_string(bus.seen.size())); },
      [&] { order.push_back("skip"); }, "test"));
  EXPECT_TRUE(ShowsAd());
  Wait(4.1f);
  EXPECT_TRUE(order.empty()) << "nothing until the ad is closed";
  clock_.Set(110.0);
  ASSERT_TRUE(TapClose());
  Wait(0.1f);
  EXPECT_EQ(order, std::vector<std::string>{"reward 1"}) << "after the start, before the close";
  EXPECT_EQ(bus.seen, (std::vector<std::string>{"start Rewarded", "close Rewarded"}));
  EXPECT_EQ(events_,
            (std::vector<std::string>{R"(ad_requested {"type":"Rewarded","placement":"test"})",
                                      R"(ad_shown {"type":"Rewarded"})",
                                      R"(ad_closed {"type":"Rewarded","rewarded":true})"}));
  // The next interstitial waits 45 s from the close
  Wait(10.0f);
  int closed = 0;
  clock_.Set(155.0);
  // Closed at 110, so 155 is exactly 45 s later and still too early. The refused request calls its
  // callback at once, letting the caller go on without an ad; at 155.01 the ad shows and the
  // callback waits for the close.
  manager.ShowInterstitialAds([&] { ++closed; });
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(ShowsAd());
  clock_.Set(155.01);
  manager.ShowInterstitialAds([&] { ++closed; });
  EXPECT_TRUE(ShowsAd());
  TapClose();
  Wait(0.1f);
  EXPECT_EQ(closed, 2);
}

TEST_F(ApplovinModuleTest, ARewardedAdClosedEarlySkipsWithoutRewardOrPacingReset) {
  AdManager& manager = Manager();
  int rewards = 0, skips = 0;
  clock_.Set(10.0);
  ASSERT_TRUE(manager.ShowRewardedVideo([&] { ++rewards; }, [&] { ++skips; }));
  // Past the 1 s after which the close control appears, but short of the 4 s that earn the reward.
  Wait(1.1f);
  ASSERT_TRUE(TapClose()) << "the close control is up before the reward";
  Wait(0.1f);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(skips, 1);
  EXPECT_EQ(events_.back(), R"(ad_closed {"type":"Rewarded","rewarded":false})");
  // Game time must run at normal speed again once the ad is gone.
  EXPECT_EQ(world_.time().timeScale, 1.0f);
  // No reset: the interval still runs from creation
  clock_.Set(45.01);
  int closed = 0;
  // 45.01 is just past 45 s from creation at 0. Had the skipped ad restarted the interval at 10,
  // nothing would show before 55.
  manager.ShowInterstitialAds([&] { ++closed; });
  EXPECT_TRUE(ShowsAd());
  TapClose();
  Wait(0.1f);
  EXPECT_EQ(closed, 1);
}

TEST_F(ApplovinModuleTest, AdsThatFailToDisplayCloseAndARewardedOneStillRewards) {
  AdManager& manager = Manager();
  AdsEventLog bus;
  // Set after the manager has loaded its ads, so both are ready and the failure comes at display.
  settings_->displayFailureRate = 1.0f;
  engine::LogCapture log;
  std::vector<std::string> order;
  ASSERT_TRUE(manager.ShowRewardedVideo([&] { order.push_back("reward"); },
                                        [&] { order.push_back("skip"); }));
  // Past the first 45 s, so the interstitial is not held back by pacing. The rewarded ad's failure
  // has not been reported yet and cannot have restarted the interval.
  clock_.Set(50.0);
  manager.ShowInterstitialAds(
      [&] { order.push_back("inter closed " + std::to_string(bus.seen.size())); });
  EXPECT_FALSE(ShowsAd());
  Wait(0.1f);
  // "inter closed 3" counts two starts and the rewarded close, so the interstitial's callback runs
  // before its own close is announced.
  EXPECT_EQ(order, (std::vector<std::string>{"reward", "inter closed 3"}));
  EXPECT_EQ(bus.seen, (std::vector<std::string>{"start Rewarded", "start Interstitial",
                                                "close Rewarded", "close Interstitial"}))
      << "the failures arrive on the next frame";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "OnRewardedAd Failed To Display"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "OnInterstitial Failed To Displayed"));
  EXPECT_EQ(world_.time().timeScale, 1.0f);
}

TEST_F(ApplovinModuleTest, LoadFailuresLogAndTheLoadCheckReloadsOnlyWithANetwork) {
  // Set before the manager exists, so the very first loads fail.
  settings_->fillRate = 0.0f;
  engine::LogCapture log;
  AdManager& manager = Manager();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "OnInterstitial Failed"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "OnRewardedAdFailedEvent"));
  EXPECT_EQ(events_,
            (std::vector<std::string>{R"(ad_load_failed {"type":"Interstitial","code":204})",
                                      R"(ad_load_failed {"type":"Rewarded","code":204})"}));
  int rewards = 0, skips = 0;
  // With nothing loaded the call returns false and runs the skip callback at once, without a frame
  // in between.
  EXPECT_FALSE(manager.ShowRewardedVideo([&] { ++rewards; }, [&] { ++skips; }));
  EXPECT_EQ(skips, 1);

  Network().SetNetworkReachable(false);
  settings_->fillRate = 1.0f;
  // Cleared so that the search below can match only loads made after this point.
  log.Clear();
  Wait(10.0f);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Applovin Load Inter")) << "offline: no load";
  EXPECT_FALSE(manager.IsRewardedVideoLoaded());
  Network().SetNetworkReachable(true);
  Wait(10.0f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Applovin Load Inter"));
  EXPECT_TRUE(manager.IsRewardedVideoLoaded()) << "the next check reloads";
  EXPECT_EQ(rewards, 0);
}

TEST_F(ApplovinModuleTest, AShowWhileAnAdShowsLeavesTheAdOnScreenAndItsRewardAlone) {
  AdManager& manager = Manager();
  int first = 0, second = 0, secondSkips = 0;
  ASSERT_TRUE(manager.ShowRewardedVideo([&] { ++first; }));
  // The refused request is skipped at once, and its reward callback must not replace the one held
  // for the ad on screen; the close therefore rewards the first caller once and the second not at
  // all.
  EXPECT_FALSE(manager.ShowRewardedVideo([&] { ++second; }, [&] { ++secondSkips; }))
      << "nothing is ready while an ad is on screen";
  EXPECT_EQ(secondSkips, 1);
  Wait(4.1f);
  ASSERT_TRUE(TapClose());
  Wait(0.1f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(ApplovinModuleTest, TheBannerShowsForTopOrBottomOnlyAlwaysAtTheBottom) {
  AdManager& manager = Manager();
  engine::GameObject* banner = engine::FindObjectByPath(world_, "AdBanner");
  ASSERT_NE(banner, nullptr);
  manager.SetShouldShowBanner(false);
  manager.ShowBanner(BannerPos::Bottom);
  EXPECT_FALSE(banner->activeSelf()) << "gated";
  manager.SetShouldShowBanner(true);
  // Zero is neither top nor bottom, so nothing shows. This also proves that the request refused
  // while the gate was closed was not kept for later.
  manager.ShowBanner(static_cast<BannerPos>(0));
  EXPECT_FALSE(banner->activeSelf());
  manager.ShowBanner(BannerPos::Top);
  EXPECT_TRUE(banner->activeSelf());
  ASSERT_TRUE(Network().BannerScreenRect());
  EXPECT_GT(Network().BannerScreenRect()->y, 0.0f) << "at the bottom even when asked for the top";
  // A position that is neither top nor bottom is ignored when hiding as well.
  manager.HideBanner(static_cast<BannerPos>(3));
  EXPECT_TRUE(banner->activeSelf());
  manager.HideBanner(BannerPos::Bottom);
  EXPECT_FALSE(banner->activeSelf());
}

TEST_F(ApplovinModuleTest, ABannerAskedForBeforeTheNetworkIsUpShowsWhenItIs) {
  // Longer than the single frame MakeManager steps, so the request below reaches a network that is
  // still starting. Manager() would wait half a second and miss that state.
  settings_->initialiseSeconds = 0.3f;
  engine::LogCapture log;
  AdManager& manager = MakeManager();
  ASSERT_FALSE(Network().IsInitialized());
  manager.ShowBanner(BannerPos::Bottom);
  EXPECT_FALSE(Network().BannerScreenRect());
  Wait(0.5f);
  ASSERT_TRUE(Network().IsInitialized());
  EXPECT_TRUE(Network().BannerScreenRect()) << "the request was kept";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
