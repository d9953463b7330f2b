/*
 * Connects the mediation SDK's callbacks to the ad manager and the world's event log. Init picks
 * the platform's unit ids and starts the SDK; once that reports ready, the banner is created and
 * the first full-screen ads are requested, and CheckLoadAds later asks again for whichever is
 * missing. Showing an ad stores the game's callbacks, which the SDK's hidden or failed-to-display
 * events run before the closing is logged and the manager told. IsRewarded carries the reward from
 * its own event to the hidden event.
 */
#include "services/ads/applovin_module.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/scene/describe.h"
#include "engine/world.h"
#include "sdk/ads/ad_mediation_sdk.h"
#include "services/ads/ad_manager.h"
#include "services/ads/applovin_settings.h"

namespace Orvane::Ads {
namespace {

constexpr const char* kSettingsAsset = "ApplovinSettings";

// Returns an empty key both when the asset is absent, which is logged, and when it does not load,
// which is not. Init carries on with the empty key in either case.
std::string SdkKeyOf(engine::World& world) {
  if (!world.resources().Exists(kSettingsAsset)) {
    engine::Log::Error(fmt::format("No '{}' asset in the content: the ad network gets no SDK key",
                                   kSettingsAsset));
    return {};
  }
  auto* settings = world.resources().Load<ApplovinSettings>(kSettingsAsset);
  return settings ? settings->sdkKey : std::string();
}

}  // namespace

// The handlers capture this, while the SDK belongs to the world and not to this module, so each
// one must be removed here. An event added in Init or Subscribe needs its matching line. A null
// sdk_ leaves nothing to remove.
ApplovinModule::~ApplovinModule() {
  sdk::AdMediationSdk* network = sdk_.get();
  if (!network) return;
  network->OnSdkInitializedEvent.Remove(this, 0);
  network->OnInterstitialLoadedEvent.Remove(this, 0);
  network->OnInterstitialLoadFailedEvent.Remove(this, 0);
  network->OnInterstitialAdFailedToDisplayEvent.Remove(this, 0);
  network->OnInterstitialHiddenEvent.Remove(this, 0);
  network->OnRewardedAdLoadedEvent.Remove(this, 0);
  network->OnRewardedAdLoadFailedEvent.Remove(this, 0);
  network->OnRewardedAdFailedToDisplayEvent.Remove(this, 0);
  network->OnRewardedAdHiddenEvent.Remove(this, 0);
  network->OnRewardedAdReceivedRewardEvent.Remove(this, 0);
}

void ApplovinModule::Init(AdManager* _adManger,
                          const std::map<AdsType, std::string>& androidUnitIds,
                          const std::map<AdsType, std::string>& iosUnitIds) {
  adManger = _adManger;
  adsUnitIds = runsOnIOS_ ? iosUnitIds : androidUnitIds;
  // Without a manager there is no world to take the SDK from. sdk_ then stays null, so loads and
  // banner calls do nothing and both show methods return false.
  if (!_adManger) return;
  engine::World& world = _adManger->world();
  sdk::AdMediationSdk& network = sdk::AdMediationSdk::Of(world);
  sdk_ = &network;
  // Added before InitializeSdk, so a completion raised inside that call would still be heard.
  network.OnSdkInitializedEvent.Add(this, 0, [this] { OnSdkInitialized(); });
  network.SetSdkKey(SdkKeyOf(world));
  network.InitializeSdk();
  Subscribe();
}

// Dereferences sdk_ unchecked, so it may run only after Init has set it.
void ApplovinModule::Subscribe() {
  sdk::AdMediationSdk& network = *sdk_;
  network.OnInterstitialLoadedEvent.Add(
      this, 0, [](const std::string&) { engine::Log::Warning("OnInterstitial Loaded "); });
  network.OnInterstitialLoadFailedEvent.Add(
      this, 0,
      [this](const std::string&, sdk::AdErrorCode code) { OnInterstitialLoadFailed(code); });
  network.OnInterstitialAdFailedToDisplayEvent.Add(
      this, 0, [this](const std::string&, sdk::AdErrorCode) { OnInterstitialFailedToDisplay(); });
  network.OnInterstitialHiddenEvent.Add(this, 0,
                                        [this](const std::string&) { OnInterstitialHidden(); });
  // Nothing is recorded on a load, because readiness is asked of the SDK each time.
  network.OnRewardedAdLoadedEvent.Add(this, 0, [](const std::string&) {});
  network.OnRewardedAdLoadFailedEvent.Add(
      this, 0, [this](const std::string&, sdk::AdErrorCode code) { OnRewardedAdLoadFailed(code); });
  network.OnRewardedAdFailedToDisplayEvent.Add(
      this, 0, [this](const std::string&, sdk::AdErrorCode) { OnRewardedAdFailedToDisplay(); });
  network.OnRewardedAdHiddenEvent.Add(this, 0,
                                      [this](const std::string&) { OnRewardedAdHidden(); });
  // Only notes the reward. The game's callback waits for OnRewardedAdHidden, when the ad has left
  // the screen.
  network.OnRewardedAdReceivedRewardEvent.Add(
      this, 0, [this](const std::string&, const sdk::AdReward&) { IsRewarded = true; });
}

void ApplovinModule::OnSdkInitialized() {
  InitializeBannerAds();
  LoadInterstitial();
  LoadRewardedAd();
}

// Returns a reference into adsUnitIds or to the static empty string, so it outlives the call. A
// miss is logged on every call: a template without a Rewarded id gives an error at each
// CheckLoadAds, not just the first.
const std::string& ApplovinModule::UnitId(AdsType type) const {
  static const std::string kNone;
  auto it = adsUnitIds.find(type);
  if (it != adsUnitIds.end()) return it->second;
  engine::Log::Error(fmt::format("{}: The AdManger template has no {} ad unit id for this platform",
                                 adManger ? engine::Describe(*adManger) : "AdManager",
                                 AdsTypeName(type)));
  return kNone;
}

// The load-failure handlers do not retry, so a failed load is requested again only here. The
// formats are independent: with the interstitial ready and the rewarded ad missing, only the
// rewarded ad is loaded, and only if the network is reachable.
void ApplovinModule::CheckLoadAds() {
  if (!sdk_) return;
  if (!sdk_->IsInterstitialReady(UnitId(AdsType::Interstitial)) && sdk_->IsNetworkReachable()) {
    LoadInterstitial();
  }
  if (!sdk_->IsRewardedAdReady(UnitId(AdsType::Rewarded)) && sdk_->IsNetworkReachable()) {
    LoadRewardedAd();
  }
}

void ApplovinModule::LoadInterstitial() {
  engine::Log::Info("Applovin Load Inter");
  if (sdk_) sdk_->LoadInterstitial(UnitId(AdsType::Interstitial));
}

void ApplovinModule::LoadRewardedAd() {
  if (sdk_) sdk_->LoadRewardedAd(UnitId(AdsType::Rewarded));
}

bool ApplovinModule::IsInterstitalAdsLoaded() {
  return sdk_ && sdk_->IsInterstitialReady(UnitId(AdsType::Interstitial));
}

bool ApplovinModule::IsRewardAdsLoaded() {
  return sdk_ && sdk_->IsRewardedAdReady(UnitId(AdsType::Rewarded));
}

// True means the ad was handed to the SDK, not that it appeared; a display failure arrives later
// through OnInterstitialFailedToDisplay. On false the manager is not told and the stored callback
// is untouched.
bool ApplovinModule::ShowInterAds(std::function<void()> _onInterClosed) {
  engine::Log::Info("Show Inter");
  if (!IsInterstitalAdsLoaded()) return false;
  sdk_->ShowInterstitial(UnitId(AdsType::Interstitial));
  if (adManger) adManger->OnInterStarted();
  onInterAdsClosed = std::move(_onInterClosed);
  return true;
}

bool ApplovinModule::ShowRewardAds(std::function<void()> _onRewardClose,
                                   std::function<void()> _onRewardAdSkip) {
  engine::Log::Info("Show Reward");
  if (!IsRewardAdsLoaded()) return false;
  // Clears the previous ad's result. If one ad was rewarded and the next is skipped, a flag left
  // true would make OnRewardedAdHidden grant the second reward too.
  IsRewarded = false;
  if (adManger) adManger->OnRewardedStarted();
  sdk_->ShowRewardedAd(UnitId(AdsType::Rewarded));
  onRewardAdsSkip = std::move(_onRewardAdSkip);
  onRewardAdsClosed = std::move(_onRewardClose);
  return true;
}

void ApplovinModule::OnInterstitialLoadFailed(sdk::AdErrorCode code) {
  engine::Log::Warning("OnInterstitial Failed");
  EmitLoadFailed(AdsType::Interstitial, code);
}

// Ends the same way as a normal close, so a game waiting for the callback goes on even though no
// ad appeared.
void ApplovinModule::OnInterstitialFailedToDisplay() {
  engine::Log::Warning("OnInterstitial Failed To Displayed");
  if (onInterAdsClosed) onInterAdsClosed();
  EmitClosed(AdsType::Interstitial, false);
  if (adManger) adManger->OnInterClosed();
}

void ApplovinModule::OnInterstitialHidden() {
  engine::Log::Info("Applovin Inter Closed");
  if (onInterAdsClosed) onInterAdsClosed();
  EmitClosed(AdsType::Interstitial, false);
  if (adManger) adManger->OnInterClosed();
}

void ApplovinModule::OnRewardedAdLoadFailed(sdk::AdErrorCode code) {
  engine::Log::Warning("OnRewardedAdFailedEvent");
  EmitLoadFailed(AdsType::Rewarded, code);
}

void ApplovinModule::OnRewardedAdFailedToDisplay() {
  engine::Log::Warning("OnRewardedAd Failed To Display");
  // A rewarded ad that cannot be shown still grants its reward
  if (onRewardAdsClosed) onRewardAdsClosed();
  // Reports a reward without consulting IsRewarded, which is still false if no reward event came,
  // so the log agrees with the callback just run.
  EmitClosed(AdsType::Rewarded, true);
  if (adManger) adManger->OnRewardedClosed();
}

void ApplovinModule::OnRewardedAdHidden() {
  engine::Log::Info("Applovin reward Closed");
  // Copied before any callback runs: one that starts another rewarded ad resets IsRewarded to
  // false, and the event below would then report this ad as unrewarded.
  const bool rewarded = IsRewarded;
  if (rewarded) {
    // The manager's reset comes before the game's callback, so that callback already sees the
    // reset pacing.
    if (adManger) adManger->ResetAdsParameter();
    if (onRewardAdsClosed) onRewardAdsClosed();
  } else if (onRewardAdsSkip) {
    onRewardAdsSkip();
  }
  EmitClosed(AdsType::Rewarded, rewarded);
  if (adManger) adManger->OnRewardedClosed();
}

// The position only guards the call: a value outside the enum, such as 0, does nothing. The SDK
// receives just the unit id, because the banner's place was given when InitializeBannerAds created
// it.
void ApplovinModule::ShowBanner(BannerPos bannerPos) {
  if (bannerPos != BannerPos::Bottom && bannerPos != BannerPos::Top) return;
  if (sdk_) sdk_->ShowBanner(UnitId(AdsType::Banner));
}

void ApplovinModule::HideBanner(BannerPos bannerPos) {
  if (bannerPos != BannerPos::Bottom && bannerPos != BannerPos::Top) return;
  if (sdk_) sdk_->HideBanner(UnitId(AdsType::Banner));
}

void ApplovinModule::InitializeBannerAds() {
  if (!sdk_) return;
  const std::string& unit = UnitId(AdsType::Banner);
  sdk_->CreateBanner(unit, sdk::BannerPosition::BottomCenter);
  // All four components are 1, an opaque white.
  sdk_->SetBannerBackgroundColor(unit, glm::vec4(1.0f));
}

// Needs the manager to reach the world's events, so without one nothing is emitted. A hidden
// interstitial gives type "Interstitial" and rewarded false.
void ApplovinModule::EmitClosed(AdsType type, bool rewarded) {
  if (!adManger) return;
  adManger->world().events().Emit("ad_closed",
                                  {{"type", AdsTypeName(type)}, {"rewarded", rewarded}});
}

void ApplovinModule::EmitLoadFailed(AdsType type, sdk::AdErrorCode code) {
  if (!adManger) return;
  adManger->world().events().Emit("ad_load_failed",
                                  {{"type", AdsTypeName(type)}, {"code", static_cast<int>(code)}});
}

}  // namespace Orvane::Ads
