// The running game: owns objects, scenes, time and the engine's services, and drives one frame
// in a fixed order: main-thread queue, scene loads, starts, fixed physics steps, updates,
// routines, tweens, late updates, rendering, end-of-frame routines, pending destructions, and
// forgets the frame's key presses.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/anim/tween_manager.h"
#include "engine/base/event_log.h"
#include "engine/base/log.h"
#include "engine/base/preferences.h"
#include "engine/base/time.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/keyboard.h"
#include "engine/scene/coroutine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/type_registry.h"

namespace engine {

class Component;
class Renderer;
class Template;

struct WorldSettings {
  std::filesystem::path contentDir;
  // Empty: preferences live in memory only
  std::filesystem::path dataDir;
};

class World {
 public:
  explicit World(WorldSettings settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time& time() { return time_; }
  TypeRegistry& types() { return types_; }
  Resources& resources() { return resources_; }
  SceneManager& scenes() { return scenes_; }
  TweenManager& tweens() { return tweens_; }
  PhysicsWorld& physics() { return physics_; }
  CoroutineScheduler& coroutines() { return coroutines_; }
  EventLog& events() { return events_; }
  Preferences& prefs() { return *prefs_; }
  Keyboard& keyboard() { return keyboard_; }
  // Draws each frame after the late updates; null draws nothing. The world does not own it.
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }

  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  // Null, with the error logged, when the template cannot be built
  GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

  // Takes effect at the end of the frame
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  void DontDestroyOnLoad(GameObject& object);

  // Components of live objects that are active in the hierarchy, in creation order
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // The live objects of the loaded scenes, in creation order
  std::vector<GameObject*> Objects(bool includeInactive = false) const;

  // One frame of `realDelta` seconds of wall time; `draw` false skips the rendering, for the
  // catch-up steps of a window that fell behind, which are never shown
  void Step(float realDelta, bool draw = true);
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  // Thread-safe: the callback runs on the main thread at the start of the next frame
  void Post(std::function<void()> callback);

  // While a build scope is open, new components wait; they wake together, ordered by execution
  // order and hierarchy, when the outermost scope closes
  class BuildScope {
   public:
    explicit BuildScope(World& world);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& world_;
  };

  // Runs a component callback; a failure is logged, never passed to the frame loop
  template <class F>
  static void Invoke(F&& callback);

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneManager;

  void OnComponentAttached(Component& component);
  void RefreshActivation(GameObject& object);
  void Wake(std::span<Component*> batch);
  void BecomeLive(Component& component);
  void LeaveLive(Component& component);
  void SetComponentEnabled(Component& component, bool enabled);
  void InsertLive(Component* component);
  void RemoveLive(Component* component);
  void CompactLive();
  void RunPendingStarts();
  template <class F>
  void ForEachLive(F&& call);
  void FlushPendingDestroys();
  void Unlink(GameObject& object);
  void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
  void MoveToScene(GameObject& object, Scene& scene);
  void DrainMainThreadQueue();

  WorldSettings settings_;
  Time time_;
  TypeRegistry types_;
  Resources resources_;
  SceneManager scenes_;
  TweenManager tweens_;
  // Before the objects: their colliders and bodies leave it as they are destroyed
  PhysicsWorld physics_;
  CoroutineScheduler coroutines_;
  EventLog events_;
  std::unique_ptr<Preferences> prefs_;
  Keyboard keyboard_;
  Renderer* renderer_ = nullptr;

  std::vector<std::unique_ptr<GameObject>> objects_;
  long long nextSequence_ = 1;
  int buildDepth_ = 0;
  std::vector<Component*> waiting_;

  // Components between OnEnable and OnDisable, sorted by (execution order, sequence); a
  // disabled one leaves a hole until the next compaction, so passes may run while it changes
  struct LiveEntry {
    int order;
    long long sequence;
    Component* component;
  };
  std::vector<LiveEntry> live_;
  std::vector<LiveEntry> liveAdded_;
  bool iteratingLive_ = false;
  bool liveHasHoles_ = false;
  std::vector<Ref<Component>> pendingStarts_;

  std::vector<Ref<GameObject>> pendingObjectDestroys_;
  std::vector<Ref<Component>> pendingComponentDestroys_;
  // Dead objects are freed after the frame so that a callback can destroy its own object safely
  std::vector<std::unique_ptr<GameObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;

  std::mutex queueMutex_;
  std::vector<std::function<void()>> queue_;
};

template <class F>
void World::Invoke(F&& callback) {
  try {
    callback();
  } catch (const std::exception& error) {
    Log::Error(error.what());
  } catch (...) {
    Log::Error("A component callback failed with an unknown error");
  }
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> found;
  for (const auto& object : objects_) {
    if (!object->IsAlive() || !object->scene() || !object->scene()->isLoaded) continue;
    if (!includeInactive && !object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      if (auto* match = dynamic_cast<T*>(component.get()); match && match->IsAlive()) {
        found.push_back(match);
      }
    }
  }
  return found;
}

}  // namespace engine
