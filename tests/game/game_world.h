// A headless world with the shipped content and the game's types, for game tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/events/event_manager.h"
#include "engine/message_broker.h"
#include "engine/world.h"
#include "game/register_types.h"

class GameWorldTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 1.0f / 60.0f;

  GameWorldTest() {
    // The broker and the bus are process-wide; each test starts with none of the last one's
    engine::MessageBroker::Default().Clear();
    Orvane::Core::Runtime::EventManager::EventManager::Instance().Clear();
  }

  // An empty data folder keeps the preferences in memory
  engine::World& MakeWorld(std::filesystem::path dataDir = {}) {
    world_ =
        std::make_unique<engine::World>(engine::WorldSettings{CREW_ESCAPE_CONTENT_DIR, dataDir});
    RegisterGameTypes(world_->types());
    return *world_;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_->Step(kStep);
  }

  std::unique_ptr<engine::World> world_;
};
