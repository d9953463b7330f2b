// The object model of a world: its objects and their lifecycle, the scenes and templates they
// come from, time, routines, the message broker, the random generator, the event log and the
// preferences. The modules above it (physics, tweens, input, drawing) and the SDKs plug in as
// services, so their components find them without the object model knowing those modules; World
// adds the modules' services and drives the frame. Nothing here is shared between two worlds.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/event_log.h"
#include "engine/base/log.h"
#include "engine/base/message_broker.h"
#include "engine/base/preferences.h"
#include "engine/base/random_source.h"
#include "engine/base/time.h"
#include "engine/scene/component.h"
#include "engine/scene/coroutine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/type_registry.h"

namespace engine {

class Component;
class Template;
class World;

struct WorldSettings {
  std::filesystem::path contentDir;
  // Empty: preferences live in memory only
  std::filesystem::path dataDir;
};

class ObjectWorld {
 public:
  ObjectWorld(const ObjectWorld&) = delete;
  ObjectWorld& operator=(const ObjectWorld&) = delete;

  // The whole world this object model belongs to
  World& world() const { return world_; }

  Time& time() { return time_; }
  TypeRegistry& types() { return types_; }
  Resources& resources() { return resources_; }
  SceneManager& scenes() { return scenes_; }
  CoroutineScheduler& coroutines() { return coroutines_; }
  EventLog& events() { return events_; }
  Preferences& prefs() { return *prefs_; }
  // The scene-state messages of this world's game
  MessageBroker& messages() { return messages_; }
  // This world's own sequence; the static Random reaches it while this world is current
  RandomSource& random() { return random_; }

  // The world that static names (Random and the like) reach for a caller with no world at hand:
  // the innermost world that is stepping, sending an application message or waking components,
  // else the newest world alive; null without one. A world leaves it when destroyed, in whatever
  // order worlds go, so it never dangles; while two are alive, the older is reached by name only
  // while it runs.
  static ObjectWorld* Current();

  // The module's service of type T, or null when this world has none
  template <class T>
  T* service() const;
  // A service every world has (the physics world, the tweens, the keyboard)
  template <class T>
  T& require() const;
  // Plugs in a service the world does not own, for a layer above the engine (an SDK); the one who
  // set it clears it with null before it goes
  template <class T>
  void SetService(T* service) {
    if (service) {
      services_[typeid(T)] = service;
    } else {
      services_.erase(typeid(T));
    }
  }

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
  // The same into `found`, emptied first: a caller that keeps the list allocates nothing
  template <class T>
  void FindObjectsOfType(std::vector<T*>& found, bool includeInactive = false) const;
  // The live objects of the loaded scenes, in creation order
  std::vector<GameObject*> Objects(bool includeInactive = false) const;

  // Thread-safe: the callback runs on the main thread at the start of the next frame
  void Post(std::function<void()> callback);

  // While a build scope is open, new components wait; they wake together, ordered by execution
  // order and hierarchy, when the outermost scope closes
  class BuildScope {
   public:
    explicit BuildScope(ObjectWorld& world);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    ObjectWorld& world_;
  };

  // Runs a component callback; a failure is logged, never passed to the frame loop
  template <class F>
  static void Invoke(F&& callback);

 protected:
  // `world` is the World being built around this object model
  ObjectWorld(World& world, WorldSettings settings);
  ~ObjectWorld();

  // Makes the world current (see Current) while it runs its components' callbacks
  class Running {
   public:
    explicit Running(ObjectWorld& world);
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

   private:
    ObjectWorld& world_;
  };

  // Destroys every object without callbacks, while the modules' services still exist
  void TearDown();
  void RunPendingStarts();
  template <class F>
  void ForEachLive(F&& call);
  // The components between OnEnable and OnDisable, in execution order
  std::vector<Ref<Component>> LiveReceivers() const;
  void FlushPendingDestroys();
  void DrainMainThreadQueue();

  WorldSettings settings_;
  Time time_;
  TypeRegistry types_;
  Resources resources_;
  SceneManager scenes_;
  CoroutineScheduler coroutines_;
  EventLog events_;
  std::unique_ptr<Preferences> prefs_;
  MessageBroker messages_;
  RandomSource random_;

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
  void Unlink(GameObject& object);
  void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
  void MoveToScene(GameObject& object, Scene& scene);

  World& world_;
  std::unordered_map<std::type_index, void*> services_;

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

template <class T>
T* ObjectWorld::service() const {
  auto found = services_.find(typeid(T));
  return found == services_.end() ? nullptr : static_cast<T*>(found->second);
}

template <class T>
T& ObjectWorld::require() const {
  T* found = service<T>();
  if (!found) throw std::logic_error("This world has no " + DemangledName(typeid(T)));
  return *found;
}

template <class F>
void ObjectWorld::Invoke(F&& callback) {
  try {
    callback();
  } catch (const std::exception& error) {
    Log::Error(error.what());
  } catch (...) {
    Log::Error("A component callback failed with an unknown error");
  }
}

template <class F>
void ObjectWorld::ForEachLive(F&& call) {
  iteratingLive_ = true;
  for (size_t i = 0; i < live_.size(); ++i) {
    Component* component = live_[i].component;
    if (component && component->started_) Invoke([&] { call(*component); });
  }
  iteratingLive_ = false;
  CompactLive();
}

template <class T>
std::vector<T*> ObjectWorld::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> found;
  FindObjectsOfType(found, includeInactive);
  return found;
}

template <class T>
void ObjectWorld::FindObjectsOfType(std::vector<T*>& found, bool includeInactive) const {
  found.clear();
  for (const auto& object : objects_) {
    if (!object->IsAlive() || !object->scene() || !object->scene()->isLoaded) continue;
    if (!includeInactive && !object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      if (auto* match = dynamic_cast<T*>(component.get()); match && match->IsAlive()) {
        found.push_back(match);
      }
    }
  }
}

}  // namespace engine
