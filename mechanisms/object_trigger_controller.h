// The mini-game controller of the game scene: opens the card swipe or the button panel on its
// own camera over the level, freezes the crowd meanwhile, and on success closes the mini-game,
// unfreezes the crowd and calls back the door that opened it.
#pragma once

#include <functional>
#include <string>

#include "core/singleton/singleton.h"
#include "engine/base/message_broker.h"
#include "engine/render/camera.h"
#include "engine/ui/virtual_joystick.h"

class MayQuetThe;
class OpenDoorTrigger;

class ObjectTriggerController
    : public Orvane::Core::Runtime::Singleton::Singleton<ObjectTriggerController> {
 public:
  static constexpr const char* kJoystickName = "Movement";

  // Active only while a mini-game is open
  engine::Ref<engine::Camera> Camera;
  engine::Ref<::MayQuetThe> MayQuetThe;
  engine::Ref<::OpenDoorTrigger> OpenDoorTrigger;

  // Card swipe
  void HienThiQuetThe(std::function<void()> callback);
  // Button panel
  void HienThiMoKhoaCua(std::function<void()> callback);
  void Completed();
  void ChangeStateJoystick(bool enable);

  void OnDestroy() override;

  template <class V>
  void Reflect(V& v) {
    v("Camera", Camera);
    v("MayQuetThe", MayQuetThe);
    v("OpenDoorTrigger", OpenDoorTrigger);
  }

 protected:
  void Init() override;

 private:
  // Steps shared by both mini-games; false, with the error logged, when the scene lacks a part
  bool Open(std::function<void()> callback, const std::string& kind, bool needsReader);
  // A level loaded under an open mini-game takes it away: that door is gone
  void CloseForNewLevel();

  engine::Ref<engine::VirtualJoystick> joystick;
  std::function<void()> Callback;
  // "swipe" or "buttons" while one is open, for the event log
  std::string openKind_;
  engine::Subscription sceneState_;
};
