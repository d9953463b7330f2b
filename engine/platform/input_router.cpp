/*
 * Offers each pointer event to the UI, then to world objects, and only then to the joystick, which
 * has one owner at a time. Pointer events and keys mostly record state; Update turns it into one
 * drag per step, and also presses and releases the joystick for keys and scripted holds. A
 * joystick lost while held is dropped before its owner is relied on.
 */
#include "engine/platform/input_router.h"

#include <glm/geometric.hpp>

#include "engine/physics/physics_world.h"
#include "engine/platform/keyboard.h"
#include "engine/platform/pointer.h"
#include "engine/render/renderer.h"
#include "engine/scene/object_world.h"

namespace engine {
namespace {

// Where a key pushes the joystick; nullopt for a key that does not steer
std::optional<glm::vec2> SteeringOf(Key key) {
  switch (key) {
    case Key::W:
    case Key::Up:
      return glm::vec2(0.0f, 1.0f);
    case Key::S:
    case Key::Down:
      return glm::vec2(0.0f, -1.0f);
    case Key::A:
    case Key::Left:
      return glm::vec2(-1.0f, 0.0f);
    case Key::D:
    case Key::Right:
      return glm::vec2(1.0f, 0.0f);
    case Key::Space:
    case Key::M:
    case Key::F1:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

InputRouter::InputRouter(ObjectWorld& world)
    : world_(world), ui_(world), objects_(world, world.require<PhysicsWorld>()) {}

void InputRouter::HandlePointer(const PointerEvent& event) {
  ForgetLostJoystick();
  if (auto* pointer = world_.service<Pointer>()) pointer->Handle(event);
  switch (event.phase) {
    case PointerPhase::Down: {
      // The short circuit sets the priority. A joystick already held, by a finger or by keys, is
      // not grabbed again.
      if (ui_.PointerDown(event) || objects_.PointerDown(event) || owner_ != Owner::None) return;
      glm::vec2 screen = Renderer::ScreenSizeOf(world_);
      // With y growing downwards, a screen 960 high ignores presses above y = 320.
      if (event.position.y < screen.y * (1.0f - kJoystickArea)) return;
      VirtualJoystick* joystick = VirtualJoystick::GetJoystick(world_, kJoystickName);
      if (!joystick) return;
      joystick->PointerDown(event.position);
      // A disabled joystick ignores the press; the pointer then owns nothing
      if (!joystick->IsHeld()) return;
      owner_ = Owner::Pointer;
      pointerId_ = event.pointerId;
      pointerAt_ = event.position;
      joystick_ = joystick;
      return;
    }
    case PointerPhase::Move:
      if (ui_.PointerMove(event) || objects_.PointerMove(event)) return;
      // The drag is reported by the next step, as for a pointer holding still
      if (owner_ == Owner::Pointer && event.pointerId == pointerId_) pointerAt_ = event.position;
      return;
    case PointerPhase::Up:
      if (ui_.PointerUp(event) || objects_.PointerUp(event)) return;
      if (owner_ == Owner::Pointer && event.pointerId == pointerId_) Release();
      return;
  }
}

void InputRouter::SetKey(Key key, bool down) {
  // Only presses are dropped while typing. Releases still pass, or a key held when the field took
  // focus would steer on after it was let go.
  if (down && ui_.HasTextFocus()) return;
  if (auto* keyboard = world_.service<Keyboard>()) keyboard->SetKey(key, down);
  if (!SteeringOf(key)) return;
  if (down) {
    keys_.insert(key);
  } else {
    keys_.erase(key);
  }
}

// Shortens only what exceeds full deflection: (1, 1) becomes about (0.71, 0.71), while (0.3, 0)
// stays a partial push.
void InputRouter::HoldJoystick(glm::vec2 axes) {
  float length = glm::length(axes);
  scriptedHold_ = length > 1.0f ? axes / length : axes;
}

void InputRouter::ReleaseJoystick() {
  scriptedHold_.reset();
}

std::optional<glm::vec2> InputRouter::HeldAxes() const {
  // A scripted hold overrides the keys, even when it is zero.
  if (scriptedHold_) return scriptedHold_;
  glm::vec2 axes(0.0f);
  // SetKey stores only keys that steer, so the optional has a value here.
  for (Key key : keys_) axes += *SteeringOf(key);
  // Opposite keys cancel, but holding them is still holding the joystick
  if (keys_.empty()) return std::nullopt;
  float length = glm::length(axes);
  // W and D give a unit diagonal, no stronger than one key. W and S sum to zero, which is returned
  // undivided.
  return length > 0.0f ? axes / length : axes;
}

glm::vec2 InputRouter::HoldOrigin() const {
  glm::vec2 screen = Renderer::ScreenSizeOf(world_);
  return {screen.x * 0.5f, screen.y * 0.75f};
}

void InputRouter::Update() {
  objects_.Update();
  // Must come before joystick_ is dereferenced below; from here an owner other than None means a
  // joystick that exists and is held.
  ForgetLostJoystick();
  // The pointer outranks keys pressed during its drag; they take over in a later step once it lets
  // go.
  if (owner_ == Owner::Pointer) {
    joystick_->Drag(pointerAt_);
    return;
  }
  std::optional<glm::vec2> axes = HeldAxes();
  if (!axes) {
    if (owner_ == Owner::Hold) Release();
    return;
  }
  if (owner_ == Owner::None) {
    VirtualJoystick* joystick = VirtualJoystick::GetJoystick(world_, kJoystickName);
    if (!joystick) return;
    joystick->PointerDown(HoldOrigin());
    // A joystick that ignored the press leaves the owner at None, so the next step tries again.
    if (!joystick->IsHeld()) return;
    owner_ = Owner::Hold;
    joystick_ = joystick;
  }
  // Screen y grows downwards while the joystick's vertical axis points up
  glm::vec2 offset(axes->x, -axes->y);
  // A deflection of length 1 drags by the whole radius: on a 540 by 960 screen with radius 100, W
  // drags to (270, 620).
  joystick_->Drag(HoldOrigin() + offset * joystick_->ScreenRadius());
}

void InputRouter::ForgetLostJoystick() {
  // Destroyed, or disabled and so released behind the router's back
  if (owner_ != Owner::None && (!joystick_ || !joystick_->IsHeld())) {
    joystick_ = nullptr;
    owner_ = Owner::None;
  }
}

void InputRouter::Release() {
  if (joystick_) joystick_->PointerUp();
  joystick_ = nullptr;
  owner_ = Owner::None;
}

}  // namespace engine
