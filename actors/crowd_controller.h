// The crowd marker the player steers: an invisible leader moved by the joystick, which recruits
// the crewmates it touches and relays the joystick's press, drag and release to its followers.
#pragma once

#include <glm/vec3.hpp>

#include "engine/base/callback_list.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "engine/ui/virtual_joystick.h"

class CrowdController : public engine::Component {
 public:
  // Visible only while the joystick is held
  engine::Ref<engine::Transform> Arrow;
  engine::Ref<engine::VirtualJoystick> Joystick;
  engine::Ref<engine::Rigidbody> Body;
  // World units per second at full deflection; followers use it too
  float Speed = 10.0f;
  engine::CallbackList<glm::vec3> ActionMovement;
  engine::CallbackList<> ActionCrowdDown;
  engine::CallbackList<> ActionCrowdUp;
  engine::Ref<engine::GameObject> zoneWhite;

  // Called by the level right after it was created
  void Init();
  void Show(bool show);

  void OnDisable() override;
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
};
