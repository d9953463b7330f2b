// The door test level in the game scene, in play, with pointer input routed as the window
// routes it and the mini-game events kept.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "actors/crewmate_handler.h"
#include "actors/crowd_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/input_router.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "game_world.h"
#include "mechanisms/door_security.h"
#include "mechanisms/door_trigger.h"
#include "mechanisms/may_quet_the.h"
#include "mechanisms/object_trigger_controller.h"
#include "mechanisms/open_door_trigger.h"
#include "mechanisms/the_quet.h"

// Loads the door level, sends colliders into named doors, and reads back whether a mini-game is
// open and what that did to the crowd. Contacts go straight to a door's OnTriggerEnter, while
// presses pass through the input router. SetUp fills controller_, which the helpers read, so a
// test that builds another world has to fetch it again before using them.
class DoorFixture : public GameWorldTest {
 protected:
  void SetUp() override {
    MakeWorld();
    world_->SetRenderer(&screen_);
    input_ = std::make_unique<engine::InputRouter>(*world_);
    // Set before the level loads, so matching events raised while loading are kept too.
    world_->events().SetObserver([this](const nlohmann::ordered_json& line) {
      const std::string event = line["event"];
      if (event.starts_with("minigame") || event == "door_opened") events_.push_back(line);
    });
    ASSERT_NO_FATAL_FAILURE(PlayTestLevel("DoorLevel"));
    world_->messages().Publish(StateScene::GamePlay);
    Step();
    controller_ = ObjectTriggerController::Instance().get();
    ASSERT_TRUE(controller_);
  }

  template <class T>
  T& Door(const std::string& name) {
    // Takes the first T on an object of that name. An unknown name throws, so a misspelt door
    // fails the test instead of passing unnoticed.
    for (T* door : world_->FindObjectsOfType<T>()) {
      if (door->name() == name) return *door;
    }
    throw std::runtime_error("no door " + name);
  }
  engine::Collider& Body(const std::string& name) {
    for (auto& crewmate : Level().Crewmates) {
      if (crewmate->name() == name) return *crewmate->GetComponent<engine::Collider>();
    }
    throw std::runtime_error("no crewmate " + name);
  }
  // The contact the physics reports when the collider walks into the door's volume
  template <class T>
  void Enter(const std::string& door, engine::Collider& who) {
    Door<T>(door).OnTriggerEnter(who);
  }

  MayQuetThe& Reader() { return *controller_->MayQuetThe; }
  TheQuet& Card() { return *Reader().TheQuet; }
  OpenDoorTrigger& Panel() { return *controller_->OpenDoorTrigger; }
  bool Open() { return controller_->Camera->gameObject().activeSelf(); }
  bool Frozen() {
    return !Level().CrowdController->IsCanMove &&
           !GameController::Instance()->Joystick->enabled() &&
           Level().CrowdController->Body->isKinematic();
  }
  // Not the negation of Frozen: with the joystick back but the body still kinematic, both return
  // false, so a half-released crowd fails either check.
  bool Free() {
    return Level().CrowdController->IsCanMove && GameController::Instance()->Joystick->enabled() &&
           !Level().CrowdController->Body->isKinematic();
  }
  std::vector<std::string> Events() const {
    std::vector<std::string> names;
    for (const auto& line : events_) {
      // Mini-game lines are told apart by their kind, door lines by the door's name, giving
      // "minigame_opened swipe" or "door_opened SwipeDoor".
      std::string detail = line.contains("kind") ? line["kind"] : line["name"];
      names.push_back(std::string(line["event"]) + " " + detail);
    }
    return names;
  }

  // Where the mini-game camera shows an object
  glm::vec2 OnScreen(const engine::Transform& transform) {
    return glm::vec2(controller_->Camera->WorldToScreenPoint(transform.position()));
  }
  void Press(glm::vec2 at) { input_->HandlePointer({engine::PointerPhase::Down, at}); }
  void Move(glm::vec2 to) { input_->HandlePointer({engine::PointerPhase::Move, to}); }
  void Release(glm::vec2 at) { input_->HandlePointer({engine::PointerPhase::Up, at}); }
  // Press and release arrive with no frame between them, and the target is projected again for the
  // release.
  void Tap(const engine::Transform& transform) {
    Press(OnScreen(transform));
    Release(OnScreen(transform));
  }
  // Frames as the runner plays them: input first, then the world
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      input_->Update();
      Step();
    }
  }
  // The half rounds to the nearest frame at 60 a second, so a product just under 18 still plays 18
  // frames.
  void PlaySeconds(float seconds) { Play(static_cast<int>(seconds * 60.0f + 0.5f)); }

  engine::NullRenderer screen_{{540, 960}};
  // Held by pointer because the router needs the world, which exists only once MakeWorld has run.
  std::unique_ptr<engine::InputRouter> input_;
  ObjectTriggerController* controller_ = nullptr;
  std::vector<nlohmann::ordered_json> events_;
};
