/*
 * Turns joystick input into movement of the marker and passes it on to the followers. Init
 * subscribes to press, drag and release, and OnDisable removes the same three slots. Each handler
 * updates the marker first, then invokes the callback list that its followers joined.
 */
#include "actors/crowd_controller.h"

#include "actors/crewmate_handler.h"
#include "engine/physics/collider.h"
#include "engine/scene/transform.h"
#include "game/game_controller.h"

namespace {
enum JoystickSlot { kJoystickDown, kJoystickUp, kJoystickDrag };
}

void CrowdController::Init() {
  if (auto controller = GameController::Instance()) Joystick = controller->Joystick;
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
  // Without a controller, the reference taken in Init still serves for the removal.
  if (auto controller = GameController::Instance()) Joystick = controller->Joystick;
  if (!Joystick) return;
  Joystick->OnPointerDown.Remove(this, kJoystickDown);
  Joystick->OnPointerUp.Remove(this, kJoystickUp);
  Joystick->OnDrag.Remove(this, kJoystickDrag);
}

void CrowdController::OnDragJoystick() {
  auto controller = GameController::Instance();
  if (!controller || !controller->IsCanMove || !Joystick) return;
  // Not normalised: the deflection sets the speed
  const glm::vec3 d(Joystick->Horizontal(), 0.0f, Joystick->Vertical());
  if (Arrow) Arrow->LookAt(Arrow->position() + d);
  // Half deflection at Speed 10 gives 5 units per second.
  if (Body) Body->SetVelocity(d * Speed);
  ActionMovement.Invoke(d);
}

void CrowdController::OnDownJoystick() {
  if (Arrow) Arrow->gameObject()->SetActive(true);
  ActionCrowdDown.Invoke();
}

void CrowdController::OnUpJoystick() {
  if (Arrow) Arrow->gameObject()->SetActive(false);
  if (Body) {
    Body->SetVelocity({0, 0, 0});
    Body->SetAngularVelocity({0, 0, 0});
  }
  ActionCrowdUp.Invoke();
}

// Searching the parents lets a collider on a child object stand for its crewmate; SetFollowCrowd
// itself turns away one that already follows.
void CrowdController::OnTriggerEnter(engine::Collider& other) {
  if (auto* crewmate = other.gameObject().GetComponentInParent<CrewmateHandler>()) {
    crewmate->SetFollowCrowd(*this);
  }
}
