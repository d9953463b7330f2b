// The advertising vocabulary: ad formats, banner positions and the events announcing full-screen
// ads on the event bus.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/events/game_event.h"

namespace Orvane::Ads {

enum class AdsType : uint8_t { Banner = 0, Interstitial = 1, Rewarded = 2 };

enum class BannerPos : int32_t { Top = 1, Bottom = 2 };

// "Banner", "Interstitial" or "Rewarded", as the event log writes it
std::string_view AdsTypeName(AdsType type);

struct AdsStartEvent : Orvane::Core::Runtime::EventManager::GameEvent {
  AdsType adsType = AdsType::Banner;
};

struct AdsCloseEvent : Orvane::Core::Runtime::EventManager::GameEvent {
  AdsType adsType = AdsType::Banner;
};

struct RewardedAdsWatchedEvent : Orvane::Core::Runtime::EventManager::GameEvent {};

struct InterAdsWatchedEvent : Orvane::Core::Runtime::EventManager::GameEvent {};

}  // namespace Orvane::Ads
