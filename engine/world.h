// The running game: the object model with the engine's modules plugged in (physics, tweens, the
// keyboard, sound, a renderer), driving one frame in a fixed order: main-thread queue, scene loads,
// starts, fixed physics steps, updates, routines, tweens, late updates, rendering, end-of-frame
// routines, pending destructions, and forgets the frame's key and pointer presses.
#pragma once

#include "engine/anim/motion_library.h"
#include "engine/anim/tween_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/keyboard.h"
#include "engine/platform/pointer.h"
#include "engine/scene/object_world.h"
#include "engine/ui/virtual_joystick.h"

namespace engine {

class Renderer;

class World : public ObjectWorld {
 public:
  explicit World(WorldSettings settings = {});
  ~World();

  TweenManager& tweens() { return tweens_; }
  PhysicsWorld& physics() { return physics_; }
  Keyboard& keyboard() { return keyboard_; }
  AudioSystem& audio() { return audio_; }
  Pointer& pointer() { return pointer_; }
  // The motions animation clips may name; the game adds its own before its content loads
  MotionLibrary& motions() { return motions_; }
  // Draws each frame after the late updates; null draws nothing. The world does not own it.
  void SetRenderer(Renderer* renderer);
  Renderer* renderer() const { return renderer_; }

  // One frame of `realDelta` seconds of wall time; `draw` false skips the rendering, for the
  // catch-up steps of a window that fell behind, which are never shown
  void Step(float realDelta, bool draw = true);
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

 private:
  TweenManager tweens_;
  PhysicsWorld physics_;
  Keyboard keyboard_;
  AudioSystem audio_;
  Pointer pointer_;
  MotionLibrary motions_;
  JoystickRegistry joysticks_;
  Renderer* renderer_ = nullptr;
};

}  // namespace engine
