// The crowd marker the player steers: an invisible leader moved by the joystick, which recruits
// the crewmates it touches and relays the joystick's press, drag and release to its followers.
// It keeps its own steering state: whether it may be steered follows the gameplay-mode message,
// and an open mini-game freezes its body.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/base/callback_list.h"
#include "engine/base/message_broker.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "engine/ui/virtual_joystick.h"

class CrowdController : public engine::Component {
 public:
  // Visible only while the joystick is held
  engine::Ref<engine::Transform> Arrow;
  // Handed over by the level when it starts
  engine::Ref<engine::VirtualJoystick> Joystick;
  engine::Ref<engine::Rigidbody> Body;
  // World units per second at full deflection; followers use it too
  float Speed = 10.0f;
  // True while the crowd may be steered (no mini-game is open)
  bool IsCanMove = false;
  engine::CallbackList<glm::vec3> ActionMovement;
  engine::CallbackList<> ActionCrowdDown;
  engine::CallbackList<> ActionCrowdUp;
  engine::Ref<engine::GameObject> zoneWhite;

  // Called by the level right after it was created, with the joystick that steers the crowd
  void Init(engine::Ref<engine::VirtualJoystick> joystick);
  void Show(bool show);
  // True while a finger holds the joystick
  bool IsJoystickMove() const { return Joystick && Joystick->IsHeld(); }

  // Listening from its creation on, it hears the level announce steering as it starts
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;

  template <class V>
  void Reflect(V& v) {
    v("Arrow", Arrow);
    v("Body", Body);
    v("Speed", Speed);
    v("zoneWhite", zoneWhite);
  }

 private:
  void OnDragJoystick();
  void OnDownJoystick();
  void OnUpJoystick();

  std::vector<engine::Subscription> subscriptions_;
};
