/*
 * Turns joystick input and broadcast messages into the marker's movement and passes the input on
 * to the followers. Init hooks the joystick and OnDisable unhooks it, while the message
 * subscriptions last from Awake to OnDestroy. Crewmates come in through the trigger and register
 * themselves in the three Action lists, which the joystick handlers invoke.
 */
#include "actors/crowd_controller.h"

#include <utility>

#include "actors/crewmate_handler.h"
#include "engine/physics/collider.h"
#include "engine/scene/transform.h"
#include "engine/world.h"
#include "vocabulary/game_enums.h"
#include "vocabulary/level_messages.h"

namespace {
enum JoystickSlot { kJoystickDown, kJoystickUp, kJoystickDrag };
}

void CrowdController::Awake() {
  auto& broker = world().messages();
  // Disposed when the crowd goes; the handle also keeps a message published while it is being
  // destroyed from reaching it
  engine::Ref<CrowdController> self(this);
  subscriptions_.push_back(broker.Subscribe<TypeGamePlay>([self](const TypeGamePlay& mode) {
    if (!self) return;
    // A mode other than these two leaves the steering as it was.
    if (mode == TypeGamePlay::Level) self->IsCanMove = true;
    if (mode == TypeGamePlay::Object) self->IsCanMove = false;
  }));
  subscriptions_.push_back(broker.Subscribe<CrowdFreeze>([self](const CrowdFreeze& freeze) {
    if (self && self->Body) self->Body->SetIsKinematic(freeze.frozen);
  }));
}

void CrowdController::OnDestroy() {
  for (engine::Subscription& subscription : subscriptions_) subscription.Dispose();
  subscriptions_.clear();
}

void CrowdController::Init(engine::Ref<engine::VirtualJoystick> joystick) {
  Joystick = std::move(joystick);
  // Only Init adds these callbacks, so a crowd that was disabled needs Init again before it can be
  // steered.
  if (Joystick) {
    Joystick->OnPointerDown.Add(this, kJoystickDown, [this] { OnDownJoystick(); });
    Joystick->OnPointerUp.Add(this, kJoystickUp, [this] { OnUpJoystick(); });
    Joystick->OnDrag.Add(this, kJoystickDrag, [this] { OnDragJoystick(); });
  }
  Show(true);
}

void CrowdController::Show(bool show) {
  if (zoneWhite) zoneWhite->SetActive(show);
}

void CrowdController::OnDisable() {
  if (!Joystick) return;
  Joystick->OnPointerDown.Remove(this, kJoystickDown);
  Joystick->OnPointerUp.Remove(this, kJoystickUp);
  Joystick->OnDrag.Remove(this, kJoystickDrag);
}

void CrowdController::OnDragJoystick() {
  if (!IsCanMove || !Joystick) return;
  // Not normalised: the deflection sets the speed
  const glm::vec3 d(Joystick->Horizontal(), 0.0f, Joystick->Vertical());
  if (Arrow) Arrow->LookAt(Arrow->position() + d);
  // With the default Speed of 10, half deflection moves the marker at 5 units per second.
  if (Body) Body->SetVelocity(d * Speed);
  ActionMovement.Invoke(d);
}

void CrowdController::OnDownJoystick() {
  if (Arrow) Arrow->gameObject()->SetActive(true);
  ActionCrowdDown.Invoke();
}

// Unlike the drag, the release does not ask IsCanMove, so a crowd that lost its steering in
// mid-drag still stops, and its followers are told.
void CrowdController::OnUpJoystick() {
  if (Arrow) Arrow->gameObject()->SetActive(false);
  if (Body) {
    Body->SetVelocity({0, 0, 0});
    Body->SetAngularVelocity({0, 0, 0});
  }
  ActionCrowdUp.Invoke();
}

void CrowdController::OnTriggerEnter(engine::Collider& other) {
  // The collider may sit on a child of the crewmate, so the parents are searched as well.
  if (auto* crewmate = other.gameObject().GetComponentInParent<CrewmateHandler>()) {
    crewmate->SetFollowCrowd(*this);
  }
}
