// A headless world with the shipped content and a house-ad network whose settings a test sets.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/object_path.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "sdk/ads/ad_mediation_sdk.h"
#include "sdk/ads/register_ads_sdk_types.h"

// The ads types are registered before the network is looked up in the world. The settings leave
// nothing to chance, with a full fill rate and no failures. The SDK gets its key only in
// Initialise, so a test changes settings() before calling that.
class AdNetworkTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;
  // Well formed, and given an account by each test's settings
  inline static const std::string kKey = std::string(80, 'k') + "-TEST_";

  AdNetworkTest() : world_(engine::WorldSettings{CREW_ESCAPE_CONTENT_DIR, {}}) {
    sdk::RegisterAdsSdkTypes(world_.types());
    network_ = &sdk::AdMediationSdk::Of(world_);
    auto& settings = network_->settings();
    settings.accountKeys = {kKey};
    settings.initialiseSeconds = 0.0f;
    settings.loadSeconds = 0.5f;
    settings.fillRate = 1.0f;
    settings.loadFailureRate = 0.0f;
    settings.displayFailureRate = 0.0f;
    settings.rewardedSeconds = 5.0f;
    settings.rewardedCloseSeconds = 2.0f;
    network_->SetNetworkReachable(true);
  }

  void Initialise() {
    network_->SetSdkKey(kKey);
    network_->InitializeSdk();
    Step(2);
    // A failed ASSERT returns from Initialise only; the calling test carries on.
    ASSERT_TRUE(network_->IsInitialized());
  }

  // Rounds to the nearest frame: 0.5 s is 30 steps, and a quotient of 29.99 still gives 30 where
  // plain truncation would give 29.
  void Wait(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_.Step(kStep);
  }

  engine::TapResult Tap(const char* path) {
    return engine::EventSystem(world_).Tap(engine::FindObjectByPath(world_, path));
  }
  // A path that finds no object reads as inactive, so false does not tell a hidden object from a
  // mistyped path.
  bool Active(const char* path) {
    engine::GameObject* object = engine::FindObjectByPath(world_, path);
    return object && object->activeInHierarchy();
  }

  engine::World world_;
  sdk::AdMediationSdk* network_ = nullptr;
};
