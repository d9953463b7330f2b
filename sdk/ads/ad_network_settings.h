// What the house-ad network serves and how it behaves: its creatives (the game's own promotional
// cards), fill rate, latencies and failure rates, the accounts it knows and the reachability it
// starts with. Loaded from the content asset "AdNetwork".
#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/scene/asset.h"

namespace sdk {

// A promotional card: a content image when `sprite` names one, else a card drawn in its colours
struct AdCreative {
  std::string name;
  std::string sprite;
  std::string title;
  std::string text;
  glm::vec4 background{0.12f, 0.15f, 0.32f, 1.0f};
  glm::vec4 accent{1.0f, 0.78f, 0.2f, 1.0f};

  template <class V>
  void Reflect(V& v) {
    v("name", name);
    v("sprite", sprite);
    v("title", title);
    v("text", text);
    v("background", background);
    v("accent", accent);
  }
};

class AdNetworkSettings : public engine::Asset {
 public:
  // SDK keys of the applications that have an account on the network
  std::vector<std::string> accountKeys;
  // Seconds of real time from initialise to the initialised callback
  float initialiseSeconds = 0.5f;
  // Seconds of real time from a load request to its result
  float loadSeconds = 1.0f;
  // Share of successful requests that get an ad, 0..1
  float fillRate = 1.0f;
  // Share of requests that fail with a network error, 0..1
  float loadFailureRate = 0.0f;
  // Share of shows that fail to display, 0..1
  float displayFailureRate = 0.0f;
  // A rewarded ad grants its reward after this many seconds of watching
  float rewardedSeconds = 10.0f;
  // The close control of a rewarded ad appears after this many seconds; closing before the
  // reward forfeits it
  float rewardedCloseSeconds = 3.0f;
  // Canvas units of the 1080x1920 reference screen
  float bannerHeight = 150.0f;
  std::string bannerText;
  bool networkReachable = true;
  // Seeds the network's own draws, apart from the game's generator
  uint32_t seed = 1;
  std::vector<AdCreative> creatives;

  // Rates outside 0..1 and negative durations are clamped, with an error naming the field
  void Validate();

  template <class V>
  void Reflect(V& v) {
    v("accountKeys", accountKeys);
    v("initialiseSeconds", initialiseSeconds);
    v("loadSeconds", loadSeconds);
    v("fillRate", fillRate);
    v("loadFailureRate", loadFailureRate);
    v("displayFailureRate", displayFailureRate);
    v("rewardedSeconds", rewardedSeconds);
    v("rewardedCloseSeconds", rewardedCloseSeconds);
    v("bannerHeight", bannerHeight);
    v("bannerText", bannerText);
    v("networkReachable", networkReachable);
    v("seed", seed);
    v("creatives", creatives);
  }
};

}  // namespace sdk
