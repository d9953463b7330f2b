/*
 * Drives an ad network through initialising, loading, showing and closing, and checks the calls it
 * reports together with the overlay, the banner and the time scale of the world. A recorder turns
 * the network's events into lines of text, so one vector comparison covers kind, unit, code and
 * order. The tests that show ads initialise the network, load one ad of each format and then show
 * and close them. Outcomes are reported on later steps, so a step or a wait stands between an
 * action and the check of its calls. Tests that need a network before it is initialised build
 * worlds of their own.
 */
#include <string>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "sdk/ads/ad_network_fixture.h"

namespace {

using sdk::AdErrorCode;

// Writes each event as "what unit", with the code at the end for failures, for example "inter load
// failed inter 204". The handlers keep this object's address, so it must stay in place while the
// network can still call them.
struct Recorder {
  std::vector<std::string> calls;

  void Listen(sdk::AdMediationSdk& network) {
    // Builds a handler for one kind of failure. The inner lambda copies the pointer to the label,
    // which stays valid because every label passed in is a string literal.
    auto failed = [this](const char* what) {
      return [this, what](const std::string& unit, AdErrorCode code) {
        calls.push_back(std::string(what) + " " + unit + " " +
                        std::to_string(static_cast<int>(code)));
      };
    };
    auto plain = [this](const char* what) {
      return [this, what](const std::string& unit) {
        calls.push_back(std::string(what) + " " + unit);
      };
    };
    network.OnSdkInitializedEvent.Add(this, 0, [this] { calls.push_back("initialised"); });
    network.OnInterstitialLoadedEvent.Add(this, 0, plain("inter loaded"));
    network.OnInterstitialLoadFailedEvent.Add(this, 0, failed("inter load failed"));
    network.OnInterstitialAdFailedToDisplayEvent.Add(this, 0, failed("inter display failed"));
    network.OnInterstitialHiddenEvent.Add(this, 0, plain("inter hidden"));
    network.OnRewardedAdLoadedEvent.Add(this, 0, plain("reward loaded"));
    network.OnRewardedAdLoadFailedEvent.Add(this, 0, failed("reward load failed"));
    network.OnRewardedAdFailedToDisplayEvent.Add(this, 0, failed("reward display failed"));
    network.OnRewardedAdHiddenEvent.Add(this, 0, plain("reward hidden"));
    // Only the unit is recorded; the content of the reward is ignored.
    network.OnRewardedAdReceivedRewardEvent.Add(
        this, 0, [this](const std::string& unit, const sdk::AdReward&) {
          calls.push_back("reward " + unit);
        });
  }
};

class AdMediationSdkTest : public AdNetworkTest {
 protected:
  // The base fixture is built first, so the network already exists here, and listening starts
  // before any test body runs.
  AdMediationSdkTest() { recorder_.Listen(*network_); }

  // Leaves one ad of each format ready and the record empty, so a test sees only the calls it
  // causes. The network must be initialised and set to fill. A failed ASSERT leaves just this
  // helper, and the calling test goes on.
  void LoadBoth() {
    network_->LoadInterstitial("inter");
    network_->LoadRewardedAd("reward");
    // Longer than the load latency, which ends somewhere between 0.4 and 0.6 s.
    Wait(0.6f);
    ASSERT_TRUE(network_->IsInterstitialReady("inter"));
    ASSERT_TRUE(network_->IsRewardedAdReady("reward"));
    recorder_.calls.clear();
  }

  std::string Countdown() {
    return engine::FindObjectByPath(world_, "AdOverlay/Countdown")
        ->GetComponent<engine::Text>()
        ->text;
  }

  Recorder recorder_;
};

TEST_F(AdMediationSdkTest, OnlyAWellFormedKeyWithAnAccountInitialises) {
  struct Case {
    const char* label;
    std::string key;
    const char* error;
  };
  // The third key has 85 valid characters and one bad one, 86 in all, the same length as the last
  // key. So it fails for its character and not for its length, while the last one passes the
  // format check and fails for want of an account.
  const Case cases[] = {
      {"empty", "", "malformed"},
      {"short", "abc", "malformed"},
      {"bad character", std::string(85, 'a') + "!", "malformed"},
      {"no account", std::string(86, 'b'), "no account"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A world for each case, so that no key, warning or loaded ad carries over to the next.
    engine::World world(engine::WorldSettings{CREW_ESCAPE_CONTENT_DIR, {}});
    sdk::RegisterAdsSdkTypes(world.types());
    auto& network = sdk::AdMediationSdk::Of(world);
    // With no delay, ten steps would be plenty for a success, so the missing callback means a
    // refusal and not a late answer.
    network.settings().initialiseSeconds = 0.0f;
    int initialised = 0;
    network.OnSdkInitializedEvent.Add(this, 0, [&] { ++initialised; });
    engine::LogCapture log;
    network.SetSdkKey(c.key);
    network.InitializeSdk();
    for (int i = 0; i < 10; ++i) world.Step(kStep);
    EXPECT_FALSE(network.IsInitialized());
    EXPECT_EQ(initialised, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
    network.LoadRewardedAd("reward");
    network.LoadInterstitial("inter");
    // Gives both loads ample time to fill, had they been accepted.
    for (int i = 0; i < 60; ++i) world.Step(kStep);
    EXPECT_FALSE(network.IsRewardedAdReady("reward")) << "an uninitialised network loads nothing";
    // Two loads were asked for, one of each format, yet a single warning is expected.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << "said once, not at every load check";
  }
}

TEST_F(AdMediationSdkTest, InitialisingTakesItsTimeAndReportsOnceOnALaterFrame) {
  network_->settings().initialiseSeconds = 0.5f;
  network_->SetSdkKey(kKey);
  network_->InitializeSdk();
  // One step is far less than the half second set above, so nothing may have been reported yet.
  Step();
  EXPECT_TRUE(recorder_.calls.empty());
  Wait(0.6f);
  EXPECT_TRUE(network_->IsInitialized());
  // Comparing the whole record also rules out a second report.
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{"initialised"});
}

TEST_F(AdMediationSdkTest, LoadsFillAfterTheLatencyOrFailWithTheirCode) {
  struct Case {
    const char* label;
    float fillRate;
    float failureRate;
    bool reachable;
    std::vector<std::string> calls;
  };
  // Rates of 0 and 1 leave nothing to chance. The network error case has both at 1, so a failure
  // wins over a fill. The offline case has the same rates as the filled one and still fails, with
  // a code of its own.
  const Case cases[] = {
      {"filled", 1, 0, true, {"inter loaded inter", "reward loaded reward"}},
      {"no fill", 0, 0, true, {"inter load failed inter 204", "reward load failed reward 204"}},
      {"network error", 1, 1, true, {"inter load failed inter -1", "reward load failed reward -1"}},
      {"offline",
       1,
       0,
       false,
       {"inter load failed inter -1009", "reward load failed reward -1009"}},
  };
  Initialise();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    recorder_.calls.clear();
    network_->settings().fillRate = c.fillRate;
    network_->settings().loadFailureRate = c.failureRate;
    network_->SetNetworkReachable(c.reachable);
    network_->LoadInterstitial("inter");
    network_->LoadRewardedAd("reward");
    // The two waits enclose the latency: nothing may arrive by 0.4 s, and everything must have
    // arrived by 0.6 s.
    Wait(0.4f);
    EXPECT_TRUE(recorder_.calls.empty()) << "the load takes its latency";
    EXPECT_FALSE(network_->IsInterstitialReady("inter"));
    Wait(0.2f);
    EXPECT_EQ(recorder_.calls, c.calls);
    // Read from the expected text: "inter loaded inter" lacks the word "failed", so that case
    // counts as filled.
    const bool filled = c.calls.front().find("failed") == std::string::npos;
    EXPECT_EQ(network_->IsInterstitialReady("inter"), filled);
    EXPECT_EQ(network_->IsRewardedAdReady("reward"), filled);
    EXPECT_FALSE(network_->IsInterstitialReady("reward")) << "a unit is ready for its own format";
    // Use up what loaded, so the next case loads afresh
    if (filled) {
      network_->ShowInterstitial("inter");
      ASSERT_EQ(Tap("AdOverlay/Close"), engine::TapResult::Clicked);
      Step(2);
      network_->ShowRewardedAd("reward");
      // Past the five seconds of the countdown, by which time the close control is there to be
      // tapped.
      Wait(5.1f);
      Tap("AdOverlay/Close");
      Step(2);
    }
  }
}

TEST_F(AdMediationSdkTest, ARewardedAdPausesTheGameCountsDownAndRewardsOnlyAWatchedAd) {
  Initialise();
  // A value other than 1 shows that closing brings back the earlier scale and does not simply set
  // 1.
  world_.time().timeScale = 0.75f;
  for (bool watch : {true, false}) {
    SCOPED_TRACE(watch ? "watched to the end" : "closed early");
    LoadBoth();
    network_->ShowRewardedAd("reward");
    EXPECT_TRUE(network_->IsShowingAd());
    EXPECT_TRUE(Active("AdOverlay"));
    EXPECT_EQ(world_.time().timeScale, 0.0f) << "the game is paused under the ad";
    EXPECT_EQ(Countdown(), "Reward in 5");
    EXPECT_FALSE(Active("AdOverlay/Close")) << "the close control waits for the minimum watch";
    EXPECT_FALSE(network_->IsInterstitialReady("inter")) << "nothing else shows over an ad";
    // The countdown goes on although the time scale is 0, so it does not depend on the game's
    // scaled time. After 2.1 s there are 2.9 s left, shown rounded up as 3.
    Wait(2.1f);
    EXPECT_TRUE(Active("AdOverlay/Close"));
    EXPECT_EQ(Countdown(), "Reward in 3");
    if (watch) {
      // Brings the total to 5.1 s, just past the end of the countdown.
      Wait(3.0f);
      EXPECT_EQ(Countdown(), "Reward earned");
      // The reward is reported while the ad is still open, before any tap on the close control.
      EXPECT_EQ(recorder_.calls, std::vector<std::string>{"reward reward"});
    }
    ASSERT_EQ(Tap("AdOverlay/Close"), engine::TapResult::Clicked);
    EXPECT_FALSE(Active("AdOverlay"));
    EXPECT_EQ(world_.time().timeScale, 0.75f) << "the game's own time scale comes back";
    Step(2);
    // Closing is reported in both passes. Only the watched ad has a reward, and that comes ahead
    // of the closing.
    std::vector<std::string> expected{"reward hidden reward"};
    if (watch) expected.insert(expected.begin(), "reward reward");
    EXPECT_EQ(recorder_.calls, expected);
    // This holds for an ad closed early too, so each pass has to load again.
    EXPECT_FALSE(network_->IsRewardedAdReady("reward")) << "a shown ad is used up";
  }
}

TEST_F(AdMediationSdkTest, AnInterstitialCanBeClosedAtOnceAndHasNoCountdown) {
  Initialise();
  LoadBoth();
  network_->ShowInterstitial("inter");
  // Checked without any wait, unlike the rewarded ad, whose close control appears only later.
  EXPECT_TRUE(Active("AdOverlay/Close"));
  EXPECT_EQ(Countdown(), "");
  ASSERT_EQ(Tap("AdOverlay/Close"), engine::TapResult::Clicked);
  Step(2);
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{"inter hidden inter"});
  EXPECT_EQ(world_.time().timeScale, 1.0f);
}

// A tap on the close control and a show in the same step: the ad has left the screen, but the
// game hears of its end only on the next frame, so until then nothing else may start
TEST_F(AdMediationSdkTest, AClosedAdCountsAsShowingUntilItsHiddenCallbackIsDelivered) {
  // calls holds the end of the first ad followed by the refusal of the second, and the order
  // matters.
  struct Case {
    const char* label;
    bool rewarded;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"rewarded, then an interstitial",
       true,
       {"reward hidden reward", "inter display failed inter -23"}},
      {"interstitial, then a rewarded ad",
       false,
       {"inter hidden inter", "reward display failed reward -23"}},
  };
  Initialise();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LoadBoth();
    // These three helpers swap the formats by the rewarded flag, so both orders run through the
    // same steps.
    const auto showFirst = [&] {
      c.rewarded ? network_->ShowRewardedAd("reward") : network_->ShowInterstitial("inter");
    };
    const auto showSecond = [&] {
      c.rewarded ? network_->ShowInterstitial("inter") : network_->ShowRewardedAd("reward");
    };
    const auto secondReady = [&] {
      return c.rewarded ? network_->IsInterstitialReady("inter")
                        : network_->IsRewardedAdReady("reward");
    };
    showFirst();
    // Chosen for the rewarded ad, which offers its close control only after a minimum watch. An
    // interstitial could be closed sooner.
    Wait(2.1f);
    // Drops whatever was reported during the watch, so the comparison below starts at the tap.
    recorder_.calls.clear();
    ASSERT_EQ(Tap("AdOverlay/Close"), engine::TapResult::Clicked);
    EXPECT_FALSE(Active("AdOverlay")) << "the ad leaves the screen at once";
    EXPECT_TRUE(network_->IsShowingAd()) << "its end is still on its way";
    EXPECT_FALSE(secondReady());
    // Asked for between the tap and the next step, which is exactly the gap under test. The
    // refusal is not seen at once but arrives with the step, after the end of the first ad.
    showSecond();
    EXPECT_FALSE(Active("AdOverlay"));
    Step();
    EXPECT_EQ(recorder_.calls, c.calls);
    EXPECT_FALSE(network_->IsShowingAd());
    EXPECT_TRUE(secondReady()) << "the refused show used nothing up";
    showSecond();
    EXPECT_TRUE(Active("AdOverlay")) << "once the end is heard, the next ad may start";
    // Covers the full countdown when the second ad is the rewarded one, and the tap then clears
    // the screen for the next case.
    Wait(5.1f);
    Tap("AdOverlay/Close");
    Step(2);
  }
}

TEST_F(AdMediationSdkTest, ShowsThatCannotDisplayFailWithTheirCodeAndLeaveTheGameRunning) {
  Initialise();
  LoadBoth();
  // The unit "reward" is loaded, but as a rewarded ad, so showing it as an interstitial fails with
  // -24, just like a unit that was never loaded.
  network_->ShowInterstitial("reward");
  network_->ShowRewardedAd("nothing-loaded");
  Step(2);
  EXPECT_EQ(recorder_.calls,
            (std::vector<std::string>{"inter display failed reward -24",
                                      "reward display failed nothing-loaded -24"}));
  recorder_.calls.clear();

  network_->ShowRewardedAd("reward");
  // Refused with -23 and not -24: the interstitial is loaded, but another ad is on the screen.
  network_->ShowInterstitial("inter");
  Step(2);
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{"inter display failed inter -23"})
      << "a show while another ad shows";
  EXPECT_TRUE(network_->IsShowingAd()) << "the ad on screen goes on";
  Wait(5.1f);
  Tap("AdOverlay/Close");
  Step(2);
  recorder_.calls.clear();

  network_->settings().displayFailureRate = 1.0f;
  // The earlier rewarded ad was used up, so a new one is needed. It loads normally, which leaves
  // the display as the only thing that can fail.
  network_->LoadRewardedAd("reward");
  Wait(0.6f);
  recorder_.calls.clear();
  network_->ShowRewardedAd("reward");
  // Checked before any step: a failed display must not even briefly count as showing or pause the
  // game.
  EXPECT_FALSE(network_->IsShowingAd());
  EXPECT_EQ(world_.time().timeScale, 1.0f);
  Step(2);
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{"reward display failed reward -4205"});
}

TEST_F(AdMediationSdkTest, AnAdOnScreenPlaysOnWhenTheNetworkGoesOff) {
  Initialise();
  LoadBoth();
  network_->ShowRewardedAd("reward");
  Wait(1.0f);
  network_->SetNetworkReachable(false);
  // Adds up to 5.1 s with the second before the network went off, so the reward falls due while
  // offline.
  Wait(4.1f);
  Tap("AdOverlay/Close");
  Step(2);
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"reward reward", "reward hidden reward"}));
  EXPECT_EQ(world_.time().timeScale, 1.0f);
}

TEST_F(AdMediationSdkTest, TheBannerIsCreatedHiddenAndShownAtTheBottomOnWhite) {
  Initialise();
  network_->CreateBanner("banner", sdk::BannerPosition::BottomCenter);
  network_->SetBannerBackgroundColor("banner", glm::vec4(1.0f));
  EXPECT_FALSE(Active("AdBanner"));
  // A hidden banner has no rectangle at all, so layout code must be ready for an empty result.
  EXPECT_FALSE(network_->BannerScreenRect());
  network_->ShowBanner("banner");
  EXPECT_TRUE(Active("AdBanner"));
  const auto rect = network_->BannerScreenRect();
  ASSERT_TRUE(rect);
  const glm::ivec2 screen = engine::Renderer::ScreenSizeOf(world_);
  EXPECT_FLOAT_EQ(rect->x, 0.0f);
  EXPECT_FLOAT_EQ(rect->width, static_cast<float>(screen.x));
  // Screen y grows downwards here, so the lower edge of the banner, y plus height, equals the
  // screen height.
  EXPECT_NEAR(rect->y + rect->height, static_cast<float>(screen.y), 0.01f) << "at the bottom";
  EXPECT_GT(rect->height, 0.0f);
  network_->HideBanner("banner");
  EXPECT_FALSE(Active("AdBanner"));
  // Starts only now, so the error can come from nothing but the request for the unknown unit.
  engine::LogCapture log;
  network_->ShowBanner("other");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no banner was created"));
}

// The ad manager may ask for the banner before the network is up and has created it
TEST_F(AdMediationSdkTest, ABannerAskedForBeforeItIsCreatedShowsOnceItIs) {
  struct Case {
    const char* label;
    // Made in this order before the banner exists. The last request decides, so "shown, then
    // hidden" must end up hidden.
    std::vector<std::pair<bool, std::string>> requests;  // shown, unit
    bool visible;
    const char* error;
  };
  const Case cases[] = {
      {"shown", {{true, "banner"}}, true, nullptr},
      {"shown, then hidden", {{true, "banner"}, {false, "banner"}}, false, nullptr},
      {"shown for another unit",
       {{true, "other"}},
       false,
       "no banner was created for unit 'other'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    engine::World world(engine::WorldSettings{CREW_ESCAPE_CONTENT_DIR, {}});
    sdk::RegisterAdsSdkTypes(world.types());
    auto& network = sdk::AdMediationSdk::Of(world);
    engine::LogCapture log;
    for (const auto& [shown, unit] : c.requests) {
      shown ? network.ShowBanner(unit) : network.HideBanner(unit);
    }
    // A request alone shows nothing; the banner appears only with its creation.
    EXPECT_FALSE(network.BannerScreenRect());
    network.CreateBanner("banner", sdk::BannerPosition::BottomCenter);
    EXPECT_EQ(network.BannerScreenRect().has_value(), c.visible);
    // Counts errors from the requests and the creation together. A null error means that asking
    // early is accepted without complaint.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.error ? 1 : 0);
    if (c.error) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
    }
  }
}

// Removing the network in the middle of an ad leaves no one to tap the close control, so its
// removal has to undo the pause or the game would stay frozen.
TEST_F(AdMediationSdkTest, AnAdThatGoesAwayWithItsNetworkUnpausesTheGame) {
  Initialise();
  LoadBoth();
  network_->ShowRewardedAd("reward");
  ASSERT_EQ(world_.time().timeScale, 0.0f);
  world_.DestroyImmediate(&network_->gameObject());
  // No step lies in between, so the time scale must be back by the time the destroying call
  // returns.
  EXPECT_EQ(world_.time().timeScale, 1.0f);
  EXPECT_EQ(sdk::AdMediationSdk::Find(world_), nullptr);
}

}  // namespace
