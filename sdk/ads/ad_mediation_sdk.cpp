/*
 * Plays the part of an ad network in-process, from timers, seeded random draws and one settings
 * asset. Of creates the component and runs Setup first, since the other methods read settings_ and
 * overlay_. InitializeSdk opens the way to Load, and Update counts both waits down; a finished
 * load makes its unit Ready, Show spends it, and showing_ then blocks further shows until the
 * hidden event goes out. Events leave through Deliver, which posts them to the world. Banners keep
 * their own state and do not check init_.
 */
#include "sdk/ads/ad_mediation_sdk.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/world.h"

namespace sdk {
namespace {

constexpr const char* kSettingsAsset = "AdNetwork";
// Above every canvas the game authors
constexpr int kSortingOrder = 32000;
constexpr size_t kSdkKeyLength = 86;

// Compares the size first, so a key of 85 characters fails before its letters are looked at. The
// explicit ranges keep the result independent of the locale.
bool IsWellFormedKey(const std::string& key) {
  return key.size() == kSdkKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
         });
}

}  // namespace

AdMediationSdk& AdMediationSdk::Of(engine::World& world) {
  if (AdMediationSdk* found = Find(world)) return *found;
  engine::GameObject& object = world.CreateGameObject("AdMediationSdk");
  object.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
  object.AddComponent<engine::CanvasScaler>();
  auto& network = object.AddComponent<AdMediationSdk>();
  world.DontDestroyOnLoad(object);
  network.world_ = &world;
  world.SetService(&network);
  AdNetworkSettings* settings = nullptr;
  if (world.resources().Exists(kSettingsAsset)) {
    settings = world.resources().Load<AdNetworkSettings>(kSettingsAsset);
  } else {
    engine::Log::Error(fmt::format(
        "Ad network: no settings asset '{}' in the content; the network has no ads to serve",
        kSettingsAsset));
  }
  network.Setup(settings);
  return network;
}

AdMediationSdk* AdMediationSdk::Find(const engine::World& world) {
  return world.service<AdMediationSdk>();
}

AdMediationSdk::~AdMediationSdk() {
  Unregister();
}

// Runs from both OnDestroy and the destructor; the cleared world_ makes the second call do
// nothing. The service is withdrawn only while it is still this object, so another network
// registered since stays in place.
void AdMediationSdk::Unregister() {
  if (world_ && world_->service<AdMediationSdk>() == this)
    world_->SetService<AdMediationSdk>(nullptr);
  world_ = nullptr;
}

void AdMediationSdk::Setup(AdNetworkSettings* settings) {
  if (!settings) {
    // The fallback lists no accounts, so InitializeSdk refuses any key while it stays that way,
    // and the zero fill rate keeps a load from becoming Ready.
    ownSettings_ = std::make_unique<AdNetworkSettings>();
    ownSettings_->fillRate = 0.0f;
    settings = ownSettings_.get();
  }
  settings_ = settings;
  settings_->Validate();
  // Copied, so SetNetworkReachable changes this network and leaves the settings as they were.
  reachable_ = settings_->networkReachable;
  random_.seed(settings_->seed);
  overlay_ = std::make_unique<AdOverlay>(gameObject());
  if (engine::Button* close = overlay_->CloseButton()) {
    close->onClick.Add(this, 0, [this] { CloseShowing(); });
  }
}

void AdMediationSdk::SetSdkKey(std::string key) {
  sdkKey_ = std::move(key);
}

void AdMediationSdk::InitializeSdk() {
  // A later caller of an initialised network hears so too
  if (init_ == InitState::Done) {
    Deliver([](AdMediationSdk& network) { network.OnSdkInitializedEvent.Invoke(); });
  }
  // A call while Running adds nothing, as the pending event answers it too. Failed is final:
  // setting another key and calling again does not restart the process.
  if (init_ != InitState::NotStarted) return;
  if (!IsWellFormedKey(sdkKey_)) {
    init_ = InitState::Failed;
    engine::Log::Error(fmt::format(
        "Ad network: the SDK key is malformed ({} characters; it must be {} letters, digits, "
        "'-' or '_'); the network is not initialised and serves no ads",
        sdkKey_.size(), kSdkKeyLength));
    return;
  }
  const auto& accounts = settings_->accountKeys;
  if (std::find(accounts.begin(), accounts.end(), sdkKey_) == accounts.end()) {
    init_ = InitState::Failed;
    engine::Log::Error(
        "Ad network: the SDK key belongs to no account of the network; the network is not "
        "initialised and serves no ads");
    return;
  }
  init_ = InitState::Running;
  initSecondsLeft_ = settings_->initialiseSeconds;
}

void AdMediationSdk::Load(const std::string& unitId, Format format) {
  if (init_ != InitState::Done) {
    // Once: the load check asks again every few seconds
    if (!warnedUninitialised_) {
      engine::Log::Warning(fmt::format(
          "Ad network: load of unit '{}' while the SDK is not initialised; nothing loads", unitId));
    }
    warnedUninitialised_ = true;
    return;
  }
  if (unitId.empty()) {
    engine::Log::Error("Ad network: load of an ad without a unit id");
    return;
  }
  // Creates the unit on its first load. A unit that is Loading or Ready ignores the request and
  // keeps its format, so an id holds one ad at a time.
  Unit& unit = units_[unitId];
  if (unit.state != Unit::State::Idle) return;
  unit.format = format;
  unit.state = Unit::State::Loading;
  unit.secondsLeft = settings_->loadSeconds;
}

bool AdMediationSdk::IsReady(const std::string& unitId, Format format) const {
  // A full-screen ad on screen leaves nothing else that can be shown now
  if (showing_) return false;
  // Looks up with find, so asking about an unknown unit adds no entry to units_.
  auto it = units_.find(unitId);
  return it != units_.end() && it->second.format == format &&
         it->second.state == Unit::State::Ready;
}

void AdMediationSdk::Show(const std::string& unitId, Format format) {
  // Tested before IsReady, which is also false while an ad is showing and would turn this error
  // into NotReady.
  if (showing_) {
    DeliverDisplayFailed(unitId, format, AdErrorCode::AlreadyShowing);
    return;
  }
  if (!IsReady(unitId, format)) {
    DeliverDisplayFailed(unitId, format, AdErrorCode::NotReady);
    return;
  }
  Unit& unit = units_[unitId];
  // The ad is spent before the outcome is known: after a failed display the unit needs a new load.
  unit.state = Unit::State::Idle;
  if (Draw(settings_->displayFailureRate)) {
    DeliverDisplayFailed(unitId, format, AdErrorCode::DisplayFailed);
    return;
  }
  const auto& creatives = settings_->creatives;
  if (creatives.empty()) {
    DeliverDisplayFailed(unitId, format, AdErrorCode::DisplayFailed);
    return;
  }
  showing_ = Showing{unitId, format};
  // The index was chosen at load time, and settings() lets the list change since. The modulo keeps
  // it in range: index 2 with two creatives left opens creative 0.
  overlay_->Open(creatives[unit.creative % creatives.size()]);
  overlay_->SetCloseVisible(format == Format::Interstitial);
  // Zero seconds sets the countdown and close control at once, without waiting for the next
  // Update.
  AdvanceShowing(0.0f);
  SetGamePaused(true);
}

void AdMediationSdk::Update() {
  const float seconds = world().time().unscaledDeltaTime;
  if (init_ == InitState::Running) {
    initSecondsLeft_ -= seconds;
    if (initSecondsLeft_ <= 0.0f) {
      init_ = InitState::Done;
      Deliver([](AdMediationSdk& network) { network.OnSdkInitializedEvent.Invoke(); });
    }
  }
  for (auto& [unitId, unit] : units_) {
    if (unit.state != Unit::State::Loading) continue;
    unit.secondsLeft -= seconds;
    if (unit.secondsLeft <= 0.0f) FinishLoad(unitId, unit);
  }
  if (showing_ && !showing_->closed) AdvanceShowing(seconds);
}

void AdMediationSdk::FinishLoad(const std::string& unitId, Unit& unit) {
  // Idle first, so each failure below leaves the unit free to load again.
  unit.state = Unit::State::Idle;
  // Reachability counts when the wait ends, not when the load was asked for.
  if (!reachable_) return DeliverLoadFailed(unitId, unit.format, AdErrorCode::NoNetwork);
  if (Draw(settings_->loadFailureRate)) {
    return DeliverLoadFailed(unitId, unit.format, AdErrorCode::Unspecified);
  }
  // Drawn only after the failure draw passed: with a failure rate of 0.2 and a fill rate of 0.5,
  // 0.8 * 0.5 = 40% of loads become Ready.
  if (settings_->creatives.empty() || !Draw(settings_->fillRate)) {
    return DeliverLoadFailed(unitId, unit.format, AdErrorCode::NoFill);
  }
  unit.state = Unit::State::Ready;
  unit.creative = nextCreative_++ % settings_->creatives.size();
  const bool rewarded = unit.format == Format::Rewarded;
  Deliver([unitId, rewarded](AdMediationSdk& network) {
    (rewarded ? network.OnRewardedAdLoadedEvent : network.OnInterstitialLoadedEvent).Invoke(unitId);
  });
}

void AdMediationSdk::AdvanceShowing(float seconds) {
  Showing& ad = *showing_;
  ad.seconds += seconds;
  if (ad.format != Format::Rewarded) {
    overlay_->SetCountdown("");
    return;
  }
  if (!ad.rewarded && ad.seconds >= settings_->rewardedSeconds) {
    ad.rewarded = true;
    Deliver([unitId = ad.unitId](AdMediationSdk& network) {
      network.OnRewardedAdReceivedRewardEvent.Invoke(unitId, AdReward{"skip", 1});
    });
  }
  // Rounds up: 7.2 of 10 seconds leave 2.8, shown as 3. The reward is set at 10, so "Reward in 0"
  // does not appear.
  const int left = static_cast<int>(std::ceil(settings_->rewardedSeconds - ad.seconds));
  overlay_->SetCountdown(ad.rewarded ? "Reward earned" : fmt::format("Reward in {}", left));
  // The reward brings the control out even when rewardedCloseSeconds is the longer of the two.
  overlay_->SetCloseVisible(ad.rewarded || ad.seconds >= settings_->rewardedCloseSeconds);
}

void AdMediationSdk::CloseShowing() {
  if (!showing_ || showing_->closed) return;
  // Stops Update from advancing the ad, so one closed at 5 of 10 seconds earns nothing, and makes
  // a second press do nothing.
  showing_->closed = true;
  overlay_->Close();
  SetGamePaused(false);
  const bool rewarded = showing_->format == Format::Rewarded;
  Deliver([unitId = showing_->unitId, rewarded](AdMediationSdk& network) {
    // Cleared before the event, so a handler can show the next ad straight away. The unit id is
    // captured by value because this destroys the original.
    network.showing_.reset();
    (rewarded ? network.OnRewardedAdHiddenEvent : network.OnInterstitialHiddenEvent).Invoke(unitId);
  });
}

// Calls must alternate: pausing twice would save the zero as the scale to return to, and the game
// would stay frozen.
void AdMediationSdk::SetGamePaused(bool paused) {
  engine::Time& time = world().time();
  if (paused) {
    pausedTimeScale_ = time.timeScale;
    time.timeScale = 0.0f;
  } else {
    time.timeScale = pausedTimeScale_;
  }
}

// An ad already closed has restored the time scale; doing so again could overwrite one the game
// has set since.
void AdMediationSdk::OnDestroy() {
  // The game must not stay frozen under an ad that went away with its network
  if (showing_ && !showing_->closed) SetGamePaused(false);
  showing_.reset();
  Unregister();
}

// Rates of 0 and 1 are decided without using up a random number, so they do not shift the seeded
// sequence.
bool AdMediationSdk::Draw(float probability) {
  if (probability <= 0.0f) return false;
  if (probability >= 1.0f) return true;
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < probability;
}

// The callback is dropped if the network is gone when the post runs. It must capture its data by
// value, as the caller's references may have ended by then.
void AdMediationSdk::Deliver(std::function<void(AdMediationSdk&)> callback) {
  world().Post([network = engine::Ref<AdMediationSdk>(this), callback = std::move(callback)] {
    if (network) callback(*network);
  });
}

void AdMediationSdk::DeliverLoadFailed(const std::string& unitId, Format format, AdErrorCode code) {
  Deliver([unitId, format, code](AdMediationSdk& network) {
    (format == Format::Rewarded ? network.OnRewardedAdLoadFailedEvent
                                : network.OnInterstitialLoadFailedEvent)
        .Invoke(unitId, code);
  });
}

void AdMediationSdk::DeliverDisplayFailed(const std::string& unitId, Format format,
                                          AdErrorCode code) {
  Deliver([unitId, format, code](AdMediationSdk& network) {
    (format == Format::Rewarded ? network.OnRewardedAdFailedToDisplayEvent
                                : network.OnInterstitialAdFailedToDisplayEvent)
        .Invoke(unitId, code);
  });
}

void AdMediationSdk::CreateBanner(const std::string& unitId, BannerPosition /*position*/) {
  if (unitId.empty()) {
    engine::Log::Error("Ad network: a banner needs a unit id");
    return;
  }
  bannerUnit_ = unitId;
  // A later call with another unit only renames the banner: the view, its height and its text stay
  // from the first.
  if (!banner_) {
    banner_ = std::make_unique<AdBannerView>(gameObject(), settings_->bannerHeight,
                                             settings_->bannerText);
  }
  // Taken out whether or not it matches, so a waiting show is answered once.
  const std::string requested = std::exchange(requestedBannerUnit_, std::string());
  if (requested.empty()) return;
  if (requested == unitId) {
    banner_->SetVisible(true);
  } else {
    engine::Log::Error(fmt::format("Ad network: no banner was created for unit '{}'", requested));
  }
}

void AdMediationSdk::SetBannerBackgroundColor(const std::string& unitId, glm::vec4 color) {
  if (banner_ && unitId == bannerUnit_) banner_->SetBackground(color);
}

void AdMediationSdk::ShowBanner(const std::string& unitId) {
  // Before the network is up no banner exists yet: the request waits for it
  if (!banner_) {
    // Only the latest request is kept; an earlier one for another unit is replaced.
    requestedBannerUnit_ = unitId;
    return;
  }
  if (unitId != bannerUnit_) {
    engine::Log::Error(fmt::format("Ad network: no banner was created for unit '{}'", unitId));
    return;
  }
  banner_->SetVisible(true);
}

void AdMediationSdk::HideBanner(const std::string& unitId) {
  // Before creation, hiding withdraws the waiting show, so the banner will start hidden.
  if (!banner_ && unitId == requestedBannerUnit_) requestedBannerUnit_.clear();
  if (banner_ && unitId == bannerUnit_) banner_->SetVisible(false);
}

std::optional<engine::Rect> AdMediationSdk::BannerScreenRect() const {
  return banner_ ? banner_->ScreenRect() : std::nullopt;
}

}  // namespace sdk
