/*
 * Brings out-of-range numbers in the network settings to the nearest limit, in place, with one
 * logged error for each; Validate lists the fields and Clamp does the work.
 */
#include "sdk/ads/ad_network_settings.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/log.h"

namespace sdk {
namespace {

void Clamp(const std::string& asset, const char* field, float& value, float low, float high) {
  const float clamped = std::clamp(value, low, high);
  // A fillRate of 0.7 ends here unlogged; 1.5 goes on and becomes 1.
  if (clamped == value) return;
  engine::Log::Error(fmt::format("{}: field '{}' is {}, outside {}..{}; using {}", asset, field,
                                 value, low, high, clamped));
  value = clamped;
}

}  // namespace

void AdNetworkSettings::Validate() {
  // A finite ceiling for durations: a million seconds, about eleven and a half days.
  constexpr float kForever = 1e6f;
  Clamp(name(), "initialiseSeconds", initialiseSeconds, 0.0f, kForever);
  Clamp(name(), "loadSeconds", loadSeconds, 0.0f, kForever);
  Clamp(name(), "fillRate", fillRate, 0.0f, 1.0f);
  Clamp(name(), "loadFailureRate", loadFailureRate, 0.0f, 1.0f);
  Clamp(name(), "displayFailureRate", displayFailureRate, 0.0f, 1.0f);
  Clamp(name(), "rewardedSeconds", rewardedSeconds, 0.0f, kForever);
  Clamp(name(), "rewardedCloseSeconds", rewardedCloseSeconds, 0.0f, kForever);
  Clamp(name(), "bannerHeight", bannerHeight, 0.0f, 1920.0f);
}

}  // namespace sdk
