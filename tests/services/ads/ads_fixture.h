// A headless world with the shipped content and the game's types, a wall clock the test moves,
// and an AdManager made in code.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "composition/register_game.h"
#include "core/events/event_delegate.h"
#include "core/events/event_manager.h"
#include "engine/world.h"
#include "services/ads/ad_manager.h"
#include "services/ads/wall_clock.h"

// Time is a fixed start plus an offset in milliseconds that moves only when a test says so. Set
// counts from the start and Advance from the current offset: Set(100.0) followed by Advance(2.5)
// gives 102500 ms.
class TestClock : public Orvane::Ads::WallClock {
 public:
  TimePoint Now() const override { return start_ + std::chrono::milliseconds(millis_); }
  void Set(double seconds) { millis_ = static_cast<long long>(seconds * 1000.0); }
  void Advance(double seconds) { millis_ += static_cast<long long>(seconds * 1000.0); }

 private:
  TimePoint start_ = std::chrono::system_clock::now();
  long long millis_ = 0;
};

namespace ads_bus = Orvane::Core::Runtime::EventManager;

// What the bus announced, while it lives
struct AdsEventLog {
  std::vector<std::string> seen;
  // The bus outlives this log and holds delegates bound to its address, so the destructor removes
  // the same pairs; a later event would otherwise call into a dead object.
  AdsEventLog() {
    ads_bus::EventManager::Instance().AddListener(
        ads_bus::EventDelegate<Orvane::Ads::AdsStartEvent>(this, &AdsEventLog::OnStart));
    ads_bus::EventManager::Instance().AddListener(
        ads_bus::EventDelegate<Orvane::Ads::AdsCloseEvent>(this, &AdsEventLog::OnClose));
  }
  ~AdsEventLog() {
    ads_bus::EventManager::Instance().RemoveListener(
        ads_bus::EventDelegate<Orvane::Ads::AdsStartEvent>(this, &AdsEventLog::OnStart));
    ads_bus::EventManager::Instance().RemoveListener(
        ads_bus::EventDelegate<Orvane::Ads::AdsCloseEvent>(this, &AdsEventLog::OnClose));
  }
  void OnStart(Orvane::Ads::AdsStartEvent& e) {
    seen.push_back("start " + std::string(Orvane::Ads::AdsTypeName(e.adsType)));
  }
  void OnClose(Orvane::Ads::AdsCloseEvent& e) {
    seen.push_back("close " + std::string(Orvane::Ads::AdsTypeName(e.adsType)));
  }
};

class AdsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  AdsTest() : world_(engine::WorldSettings{CREW_ESCAPE_CONTENT_DIR, {}}) {
    // The bus and the installed clock are shared by the whole process, so each test resets both
    // before the game is registered.
    Orvane::Core::Runtime::EventManager::EventManager::Instance().Clear();
    Orvane::Ads::WallClock::Install(&clock_);
    RegisterGame(world_);
  }
  ~AdsTest() override { Orvane::Ads::WallClock::Install(nullptr); }

  // The manager as its template authors it, started
  Orvane::Ads::AdManager& MakeManager() {
    auto* manager = world_.Instantiate(*world_.resources().Load<engine::Template>("AdManger"));
    world_.Step(kStep);
    return *manager->GetComponent<Orvane::Ads::AdManager>();
  }

  // Rounds to whole frames, so 0.1 s is 6 frames and 0.5 s is 30. The test clock does not move
  // with them.
  void Wait(float seconds) {
    const int frames = static_cast<int>(seconds / kStep + 0.5f);
    for (int i = 0; i < frames; ++i) world_.Step(kStep);
  }

  // Declared before the world so that it outlives what the world holds.
  TestClock clock_;
  engine::World world_;
};
