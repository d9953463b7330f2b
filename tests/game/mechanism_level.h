// The test level of the pressure plates: a laser plate with two gates, a trap plate with two
// traps, a trap plate without traps, two idle crewmates and a far-away imposter.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "actors/imposter_handler.h"
#include "engine/base/log.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "game_world.h"
#include "mechanisms/door_laser.h"
#include "mechanisms/laser_trigger.h"
#include "mechanisms/trap_object.h"
#include "mechanisms/trap_trigger.h"

class MechanismLevelTest : public GameWorldTest {
 protected:
  void SetUp() override {
    MakeWorld();
    world_->events().SetObserver([this](const nlohmann::ordered_json& e) { events.push_back(e); });
    ASSERT_NO_FATAL_FAILURE(PlayTestLevel(LevelName()));
    // Plates and gates apply their first state when they start
    Step();
  }

  virtual std::string LevelName() const { return "MechanismLevel"; }
  // As error lines name the level's objects
  std::string LevelFile() const {
    return CREW_ESCAPE_TEST_CONTENT_DIR "/game/" + LevelName() + ".json";
  }

  template <class T>
  T& Find(const std::string& name) {
    for (T* found : world_->FindObjectsOfType<T>(true)) {
      if (found->name() == name) return *found;
    }
    throw std::runtime_error("no " + name);
  }
  CrewmateHandler& Crewmate(const std::string& name) { return Find<CrewmateHandler>(name); }
  engine::Collider& CrowdBody() {
    return *Level().CrowdController->GetComponent<engine::Collider>();
  }
  // A collider carrying `tag`, to touch mechanisms with
  engine::Collider& Toucher(const std::string& tag) {
    engine::GameObject& object = world_->CreateGameObject("Toucher " + tag);
    object.SetTag(tag);
    return object.AddComponent<engine::SphereCollider>();
  }
  void Wait(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
  std::vector<nlohmann::ordered_json> Events(const std::string& name) const {
    std::vector<nlohmann::ordered_json> found;
    std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                 [&](const auto& e) { return e["event"] == name; });
    return found;
  }

  std::vector<nlohmann::ordered_json> events;
};
