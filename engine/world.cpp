/*
 * Builds the running world by registering the types content may use, publishing the modules as
 * services and applying the layer pairs that must not collide, then advances it one frame per
 * Step. Step moves the clock first, and physics and tweens take their deltas from it, so the order
 * of its calls decides what each stage sees of the frame. Pausing and quitting notify the live
 * receivers before the preferences are saved.
 */
#include "engine/world.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/card/mixer_card.h"
#include "engine/nav/nav_types.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/rendering_types.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/describe.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_types.h"
#include "engine/ui/virtual_joystick.h"

namespace engine {

World::World(WorldSettings settings)
    : ObjectWorld(*this, std::move(settings)), audio_(time_, &MixerCard::Open) {
  types_.Register<PhysicsLayers>("PhysicsLayers");
  types_.Register<Material>("Material");
  types_.Register<AudioClip>("AudioClip");
  types_.Register<AudioSource>("AudioSource");
  types_.Register<Text>("Text");
  types_.Register<SpriteRenderer>("SpriteRenderer");
  RegisterUiTypes(types_);
  types_.Register<Animator>("Animator");
  // The check captures the world rather than a copy of the motions, so it also sees motions added
  // after construction.
  types_.Register<AnimatorController>("AnimatorController",
                                      [this](AnimatorController& controller, FieldReader& reader) {
                                        RequireMotions(controller, motions_, reader);
                                      });
  types_.Register<VirtualJoystick>("VirtualJoystick");
  RegisterRenderingTypes(types_, resources_);
  RegisterNavTypes(types_);
  types_.Register<Rigidbody>("Rigidbody");
  types_.Register<BoxCollider>("BoxCollider");
  types_.Register<SphereCollider>("SphereCollider");
  types_.Register<CapsuleCollider>("CapsuleCollider");
  SetService(&tweens_);
  SetService(&physics_);
  SetService(&keyboard_);
  SetService(&audio_);
  SetService(&pointer_);
  SetService(&motions_);
  SetService(&joysticks_);
  if (resources_.Exists("PhysicsLayers")) {
    if (auto* layers = resources_.Load<PhysicsLayers>("PhysicsLayers")) {
      for (size_t i = 0; i < layers->ignoreCollisions.size(); ++i) {
        const LayerPair& pair = layers->ignoreCollisions[i];
        // Both ends are valid: 31 passes, while 32 is reported with its index and skipped, and the
        // pairs after it still apply.
        if (pair.a < 0 || pair.a > 31 || pair.b < 0 || pair.b > 31) {
          Log::Error(fmt::format(
              "{}: ignoreCollisions[{}]: layers must be between 0 and 31, got {} and {}",
              Describe(*layers), i, pair.a, pair.b));
          continue;
        }
        physics_.IgnoreLayerCollision(pair.a, pair.b);
      }
    }
  }
}

World::~World() {
  // Tweens can hold callbacks that capture components, as UIView's do, so they go before the
  // objects. The teardown is called here because the base destructor runs only after physics_ and
  // the other members are gone.
  tweens_.KillAll();
  // The objects go first: their colliders and bodies leave the physics world as they die
  TearDown();
}

void World::SetRenderer(Renderer* renderer) {
  renderer_ = renderer;
  SetService(renderer);
}

void World::Step(float realDelta, bool draw) {
  Running running(*this);
  time_.frameCount++;
  time_.unscaledDeltaTime = realDelta;
  time_.unscaledTime += realDelta;
  // Only scaled time is capped: with a maximum of 0.1 and a time scale of 0.5, a real delta of
  // 0.25 gives 0.05, while unscaled time still advances by 0.25.
  time_.deltaTime = std::min(realDelta, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;

  DrainMainThreadQueue();
  scenes_.ProcessOperations();
  RunPendingStarts();
  physics_.Simulate(time_.deltaTime, time_.fixedDeltaTime);
  ForEachLive([](Component& component) { component.Update(); });
  coroutines_.ResumeFramePass();
  // Runs before the late updates, so a component that follows a tweened object there sees this
  // frame's position.
  tweens_.Update(time_.deltaTime, time_.unscaledDeltaTime);
  ForEachLive([](Component& component) { component.LateUpdate(); });
  if (renderer_ && draw) renderer_->Render(*this);
  coroutines_.ResumeEndOfFramePass();
  FlushPendingDestroys();
  audio_.Update();
  // Presses are forgotten last, so every stage above can read them, but a second catch-up step no
  // longer does.
  keyboard_.EndFrame();
  pointer_.EndFrame();
}

void World::SendApplicationPause(bool paused) {
  Running running(*this);
  audio_.SetPaused(paused);
  for (auto& ref : LiveReceivers()) {
    // An earlier callback may have destroyed a later receiver, so each handle is resolved only
    // when its turn comes.
    if (Component* component = ref.get()) Invoke([&] { component->OnApplicationPause(paused); });
  }
  // Like a phone's player preferences, what was set is made durable when the game goes away
  if (paused) prefs_->Save();
}

void World::SendApplicationQuit() {
  Running running(*this);
  for (auto& ref : LiveReceivers()) {
    if (Component* component = ref.get()) Invoke([&] { component->OnApplicationQuit(); });
  }
  prefs_->Save();
}

}  // namespace engine
