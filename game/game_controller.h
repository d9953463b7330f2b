// Owns the level flow (load, retry, next, previous, skip) and the state of the on-screen
// joystick that steers the crowd.
#pragma once

#include <vector>

#include "core/singleton/singleton.h"
#include "engine/base/message_broker.h"
#include "engine/ui/virtual_joystick.h"

class LevelController;

class GameController : public Orvane::Core::Runtime::Singleton::Singleton<GameController> {
 public:
  engine::Ref<engine::VirtualJoystick> Joystick;
  engine::Ref<LevelController> CurrentLevel;
  // True while a finger holds the joystick
  bool IsJoystickMove = false;
  // True while the crowd may be steered (no mini-game is open)
  bool IsCanMove = false;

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
  void Init() override {}

 private:
  void RegisterStateScene();
  void OnJoystickPointerDown() { IsJoystickMove = true; }
  void OnJoystickPointerUp() { IsJoystickMove = false; }

  std::vector<engine::Subscription> subscriptions_;
};
