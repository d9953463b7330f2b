// The in-process house-ad network that stands in for the ad-mediation SDK: the same operations
// (key, asynchronous initialise, per-unit load / ready / show, one banner) and the same callbacks,
// all delivered on the main thread at the start of a frame after what caused them. Its inventory
// and behaviour come from the content asset "AdNetwork" (AdNetworkSettings); its timers run on
// real time, so an ad plays on while the game under it is paused.
#pragma once

#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/base/callback_list.h"
#include "engine/base/rect.h"
#include "engine/scene/component.h"
#include "sdk/ads/ad_banner_view.h"
#include "sdk/ads/ad_error.h"
#include "sdk/ads/ad_network_settings.h"
#include "sdk/ads/ad_overlay.h"

namespace sdk {

struct AdReward {
  std::string label;
  int amount = 0;
};

enum class BannerPosition { TopCenter, BottomCenter };

class AdMediationSdk : public engine::Component {
 public:
  // The network of this world, a service of it, created on first use on a persistent object of
  // its own that is also the canvas its ads are drawn on, above every other
  static AdMediationSdk& Of(engine::World& world);
  // Null until the first Of, and once that network is destroyed
  static AdMediationSdk* Find(const engine::World& world);
  ~AdMediationSdk() override;

  void SetSdkKey(std::string key);
  // OnSdkInitializedEvent follows; a malformed or unknown key logs an error and never initialises
  void InitializeSdk();
  bool IsInitialized() const { return init_ == InitState::Done; }

  void LoadInterstitial(const std::string& unitId) { Load(unitId, Format::Interstitial); }
  bool IsInterstitialReady(const std::string& unitId) const {
    return IsReady(unitId, Format::Interstitial);
  }
  void ShowInterstitial(const std::string& unitId) { Show(unitId, Format::Interstitial); }
  void LoadRewardedAd(const std::string& unitId) { Load(unitId, Format::Rewarded); }
  bool IsRewardedAdReady(const std::string& unitId) const {
    return IsReady(unitId, Format::Rewarded);
  }
  void ShowRewardedAd(const std::string& unitId) { Show(unitId, Format::Rewarded); }

  // The banner is created hidden, or shown when a show for its unit came before it; the network
  // draws one banner, at the bottom centre
  void CreateBanner(const std::string& unitId, BannerPosition position);
  void SetBannerBackgroundColor(const std::string& unitId, glm::vec4 color);
  void ShowBanner(const std::string& unitId);
  void HideBanner(const std::string& unitId);
  // Screen pixels, y down, while a banner is shown
  std::optional<engine::Rect> BannerScreenRect() const;

  // Whether the device has a connection; starts from the settings. Loads need it, an ad already
  // loaded plays without it
  bool IsNetworkReachable() const { return reachable_; }
  void SetNetworkReachable(bool reachable) { reachable_ = reachable; }

  // From the show until its hidden callback has been delivered: a closed ad whose end is still
  // on its way counts as showing, so nothing else can start before the game has heard of it
  bool IsShowingAd() const { return showing_.has_value(); }
  AdNetworkSettings& settings() { return *settings_; }

  engine::CallbackList<> OnSdkInitializedEvent;
  engine::CallbackList<const std::string&> OnInterstitialLoadedEvent;
  engine::CallbackList<const std::string&, AdErrorCode> OnInterstitialLoadFailedEvent;
  engine::CallbackList<const std::string&, AdErrorCode> OnInterstitialAdFailedToDisplayEvent;
  engine::CallbackList<const std::string&> OnInterstitialHiddenEvent;
  engine::CallbackList<const std::string&> OnRewardedAdLoadedEvent;
  engine::CallbackList<const std::string&, AdErrorCode> OnRewardedAdLoadFailedEvent;
  engine::CallbackList<const std::string&, AdErrorCode> OnRewardedAdFailedToDisplayEvent;
  engine::CallbackList<const std::string&> OnRewardedAdHiddenEvent;
  engine::CallbackList<const std::string&, const AdReward&> OnRewardedAdReceivedRewardEvent;

  void Update() override;
  void OnDestroy() override;

 private:
  enum class Format { Interstitial, Rewarded };
  enum class InitState { NotStarted, Running, Done, Failed };
  struct Unit {
    Format format = Format::Interstitial;
    enum class State { Idle, Loading, Ready } state = State::Idle;
    float secondsLeft = 0.0f;
    size_t creative = 0;
  };
  struct Showing {
    std::string unitId;
    Format format;
    float seconds = 0.0f;
    bool rewarded = false;
    // Off the screen, its hidden callback not yet delivered
    bool closed = false;
  };

  void Setup(AdNetworkSettings* settings);
  void Unregister();
  void Load(const std::string& unitId, Format format);
  bool IsReady(const std::string& unitId, Format format) const;
  void Show(const std::string& unitId, Format format);
  void FinishLoad(const std::string& unitId, Unit& unit);
  void AdvanceShowing(float seconds);
  void CloseShowing();
  void SetGamePaused(bool paused);
  bool Draw(float probability);
  void Deliver(std::function<void(AdMediationSdk&)> callback);
  void DeliverLoadFailed(const std::string& unitId, Format format, AdErrorCode code);
  void DeliverDisplayFailed(const std::string& unitId, Format format, AdErrorCode code);

  engine::World* world_ = nullptr;
  AdNetworkSettings* settings_ = nullptr;
  std::unique_ptr<AdNetworkSettings> ownSettings_;
  std::string sdkKey_;
  InitState init_ = InitState::NotStarted;
  float initSecondsLeft_ = 0.0f;
  bool warnedUninitialised_ = false;
  bool reachable_ = true;
  std::map<std::string, Unit> units_;
  size_t nextCreative_ = 0;
  std::mt19937 random_;
  std::optional<Showing> showing_;
  float pausedTimeScale_ = 1.0f;
  std::unique_ptr<AdOverlay> overlay_;
  std::string bannerUnit_;
  std::unique_ptr<AdBannerView> banner_;
  // A banner asked for before any was created, shown once it is
  std::string requestedBannerUnit_;
};

}  // namespace sdk
