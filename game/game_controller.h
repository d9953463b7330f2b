// Owns the level flow (load, retry, next, previous, skip) and the on-screen joystick that steers
// the crowd. The buttons ask for levels and the levels report how they ended on the message
// broker; the controller carries both out.
#pragma once

#include <vector>

#include "core/singleton/singleton.h"
#include "engine/base/message_broker.h"
#include "engine/ui/virtual_joystick.h"
#include "vocabulary/level_messages.h"

class LevelController;

class GameController : public Orvane::Core::Runtime::Singleton::Singleton<GameController> {
 public:
  engine::Ref<engine::VirtualJoystick> Joystick;
  engine::Ref<LevelController> CurrentLevel;
  // True while a finger holds the joystick
  bool IsJoystickMove = false;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void LoadLevel();
  // Adds `delta` to the level number, then loads
  void LoadLevel(int delta);
  void Retry();
  void NextLevel();
  void Prev();
  void OnClickSkip();
  void SetStateJoystick(bool enabled);

  template <class V>
  void Reflect(V& v) {
    v("Joystick", Joystick);
  }

 protected:
  // Listens to the requests and outcomes for as long as the instance lives, from before its first
  // frame, as a direct call through Instance() would reach it
  void Init() override;

 private:
  void RegisterStateScene();
  void OnLevelRequest(const LevelRequest& request);
  void OnLevelOutcome(LevelOutcome outcome);
  void OnJoystickPointerDown() { IsJoystickMove = true; }
  void OnJoystickPointerUp() { IsJoystickMove = false; }

  std::vector<engine::Subscription> subscriptions_;
};
