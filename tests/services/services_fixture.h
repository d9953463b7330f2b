// A headless world with the vendor SDKs of a run and the event log's lines kept, for the tests of
// the services.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/world.h"
#include "game/game_world.h"
#include "sdk/services.h"
#include "services/tracking/tracking_manager.h"

class ServicesTest : public GameWorldTest {
 protected:
  ServicesTest() {
    MakeWorld();
    world_->events().SetObserver(
        [this](const nlohmann::ordered_json& line) { lines_.push_back(line); });
    Orvane::Tracking::TrackingManager::SetEnableUserDataCollected(true);
  }
  ~ServicesTest() override {
    services_.reset();
    world_.reset();
  }

  // In memory, with short timeouts
  static sdk::ServicesSettings Settings(std::string remoteConfigUrl, std::string socialAppId) {
    sdk::ServicesSettings settings;
    settings.remoteConfigUrl = std::move(remoteConfigUrl);
    settings.socialAppId = std::move(socialAppId);
    settings.timeout = std::chrono::milliseconds(300);
    return settings;
  }

  void StartSdk(sdk::ServicesSettings settings) {
    services_ = std::make_unique<sdk::Services>(std::move(settings), *world_);
  }

  // The tracking manager with these trackers, set up as the boot scene does
  Orvane::Tracking::TrackingManager& Tracking(std::vector<Orvane::Tracking::TrackerType> types) {
    engine::World::BuildScope scope(*world_);
    auto& manager = world_->CreateGameObject("TrackingManager")
                        .AddComponent<Orvane::Tracking::TrackingManager>();
    manager.trackerTypes = std::move(types);
    return manager;
  }

  // The event log's lines of that event
  std::vector<nlohmann::ordered_json> Lines(const std::string& event) const {
    std::vector<nlohmann::ordered_json> found;
    for (const auto& line : lines_) {
      if (line["event"] == event) found.push_back(line);
    }
    return found;
  }

  std::unique_ptr<sdk::Services> services_;
  std::vector<nlohmann::ordered_json> lines_;
};
