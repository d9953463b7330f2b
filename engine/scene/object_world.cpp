/*
 * Owns the scene objects and drives their components through waking, going live, starting and
 * dying. Creation, reparenting and activation changes meet in RefreshActivation, which updates the
 * cached hierarchy flags and then wakes or disables components; inside a build scope, waking waits
 * for the outermost scope to end. Live components sit in a list sorted by execution order, where
 * removal leaves holes until CompactLive. Destroyed objects and components move to dead lists and
 * keep their memory until FlushPendingDestroys or TearDown, because callbacks further up the stack
 * may still be using them.
 */
#include "engine/scene/object_world.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory_resource>
#include <optional>

#include "engine/scene/build_settings.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "engine/scene/template_builder.h"

namespace engine {
namespace {

// Lower order comes first and ties go to the component attached earlier: (0, 7) precedes (0, 9),
// which precedes (5, 1).
template <class Entry>
bool EntryBefore(const Entry& a, const Entry& b) {
  return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
}

// Pools toggle objects on every hand-out and return: the working lists of an activation change
// live on the stack, and only an unusually large subtree spills to the heap
constexpr size_t kActivationScratchBytes = 2048;
using ActivationArena = std::pmr::monotonic_buffer_resource;

// Newest last: every world once for being alive, and once more for each scope that runs it
std::vector<ObjectWorld*>& CurrentWorlds() {
  static std::vector<ObjectWorld*> worlds;
  return worlds;
}

}  // namespace

ObjectWorld* ObjectWorld::Current() {
  return CurrentWorlds().empty() ? nullptr : CurrentWorlds().back();
}

ObjectWorld::Running::Running(ObjectWorld& world) : world_(world) {
  CurrentWorlds().push_back(&world_);
}

ObjectWorld::Running::~Running() {
  auto& worlds = CurrentWorlds();
  // Scopes nest, so the last entry of this world is this scope's
  auto last = std::find(worlds.rbegin(), worlds.rend(), &world_);
  // A reverse iterator's base() lies one past its element, so stepping once more before converting
  // yields the element itself: in [A, B, A] this erases index 2. Nothing is found when the world
  // was destroyed inside the scope, since its destructor removes all its entries.
  if (last != worlds.rend()) worlds.erase(std::next(last).base());
}

ObjectWorld::ObjectWorld(World& world, WorldSettings settings)
    : settings_(std::move(settings)),
      resources_(types_),
      scenes_(*this),
      coroutines_(time_),
      events_([this] {
        return EventLog::Clock{time_.frameCount, time_.time};
      }),
      world_(world) {
  types_.Register<BuildSettings>("BuildSettings");
  if (!settings_.contentDir.empty()) resources_.AddContentDir(settings_.contentDir);
  prefs_ = settings_.dataDir.empty()
               ? std::make_unique<Preferences>()
               : std::make_unique<Preferences>(settings_.dataDir / "prefs.db");
  if (resources_.Exists("BuildSettings")) {
    if (auto* build = resources_.Load<BuildSettings>("BuildSettings")) {
      scenes_.SetBuildList(build->scenes);
    }
  }
  // Registered last, so a constructor that throws earlier leaves no pointer to a world that never
  // came to be.
  CurrentWorlds().push_back(this);
}

ObjectWorld::~ObjectWorld() {
  TearDown();
  std::erase(CurrentWorlds(), this);
}

void ObjectWorld::TearDown() {
  // Torn down without callbacks: nothing may run against a half-dead world
  for (auto& object : objects_) {
    for (auto& component : object->components_) component->MarkDestroyed();
    object->MarkDestroyed();
  }
  // Every parent link is cut before the first object is freed, so no transform is left pointing at
  // one already gone.
  for (auto& object : objects_) Unlink(*object);
  objects_.clear();
  deadComponents_.clear();
  deadObjects_.clear();
}

ObjectWorld::BuildScope::BuildScope(ObjectWorld& world) : world_(world) {
  ++world_.buildDepth_;
}

ObjectWorld::BuildScope::~BuildScope() {
  // The depth is already 0 when Wake runs, so components that Awake adds to active objects wake
  // directly. The list is emptied first because those hooks may open a new scope and fill it
  // again.
  if (--world_.buildDepth_ == 0) {
    std::vector<Component*> waking = std::exchange(world_.waiting_, {});
    world_.Wake(waking);
  }
}

GameObject& ObjectWorld::CreateGameObject(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& created = *object;
  created.scene_ = parent ? parent->gameObject()->scene_ : &scenes_.TargetScene();
  objects_.push_back(std::move(object));
  // Parented before the callback below is installed: the scene is already set from the parent, and
  // activation is worked out once, at the end.
  if (parent) created.transform().SetParent(parent, false);
  // Capturing the object by reference holds because it lives on the heap and growth of objects_
  // does not move it; Unlink removes the callback before the object is freed.
  created.transform().onParentChanged = [this, &created](Transform& transform) {
    // An object lives in its parent's scene, so unloading that scene takes it along
    if (Transform* parent = transform.parent(); parent && parent->gameObject()) {
      MoveToScene(created, *parent->gameObject()->scene_);
    }
    // Needed after detaching too: a new root has no inactive parent holding it back, so it may
    // wake here.
    RefreshActivation(created);
  };
  RefreshActivation(created);
  return created;
}

// The caller gets a single pointer, so a scene, or a template with no root or several, is logged
// and gives null.
GameObject* ObjectWorld::Instantiate(const Template& original, Transform* parent) {
  if (original.isScene() || original.roots().size() != 1) {
    Log::Error(fmt::format("{}: '{}' is not an object template", original.file().string(),
                           original.name()));
    return nullptr;
  }
  return TemplateBuilder(*this).Build(original, parent).front();
}

GameObject* ObjectWorld::Instantiate(const GameObject& original, Transform* parent) {
  return TemplateBuilder(*this).Clone(original, parent);
}

void ObjectWorld::OnComponentAttached(Component& component) {
  // Both sort keys are fixed at attachment. RemoveLive finds entries by binary search on them, so
  // they must not change while the component is listed.
  component.sequence_ = nextSequence_++;
  component.order_ = component.ExecutionOrder();
  // On an inactive object neither branch applies; the component is picked up when
  // RefreshActivation turns the object active.
  if (buildDepth_ > 0) {
    waiting_.push_back(&component);
  } else if (component.gameObject().activeInHierarchy() && !component.gameObject().destroyed_) {
    // A component added to a dying object by its hooks dies with it without waking
    Component* single = &component;
    Wake({&single, 1});
  }
}

void ObjectWorld::RefreshActivation(GameObject& object) {
  const Transform* parent = object.transform().parent();
  bool parentActive = parent ? parent->gameObject()->activeInHierarchy_ : true;
  bool active = object.activeSelf_ && parentActive && !object.destroyed_;
  // An unchanged result ends the walk: switching on a child of an inactive parent computes false
  // again, so nothing below it needs a visit.
  if (active == object.activeInHierarchy_) return;

  std::array<std::byte, kActivationScratchBytes> scratch;
  ActivationArena arena(scratch.data(), scratch.size());
  // Children that are inactive themselves keep their state and shield their subtrees
  std::pmr::vector<GameObject*> changed(&arena);
  // Flags are updated across the whole affected subtree before any hook runs, so hooks see a
  // consistent hierarchy. The lambda receives itself as a parameter in order to recurse.
  auto collect = [&](auto& self, GameObject& node) -> void {
    if (!node.activeSelf_ || node.destroyed_) return;
    node.activeInHierarchy_ = active;
    changed.push_back(&node);
    for (Transform* child : node.transform().children()) self(self, *child->gameObject());
  };
  if (active) {
    collect(collect, object);
  } else {
    // The object itself may be the one that just turned inactive
    object.activeInHierarchy_ = false;
    changed.push_back(&object);
    for (Transform* child : object.transform().children()) collect(collect, *child->gameObject());
  }
  if (active) {
    std::pmr::vector<Component*> batch(&arena);
    for (GameObject* node : changed) {
      for (auto& component : node->components_) batch.push_back(component.get());
    }
    // Inside a build scope they wake with the rest of the batch; waking twice does nothing
    if (buildDepth_ > 0) {
      waiting_.insert(waiting_.end(), batch.begin(), batch.end());
    } else {
      Wake(batch);
    }
    return;
  }
  for (GameObject* node : changed) {
    // Weak handles are taken because an OnDisable may add components to this object or destroy
    // some, which would upset a walk over its own list.
    std::pmr::vector<Ref<Component>> components(&arena);
    for (auto& owned : node->components_) components.emplace_back(owned.get());
    for (auto& ref : components) {
      Component* component = ref.get();
      if (!component) continue;
      // Comes before the live check because a disabled component is not live but may still have
      // coroutines running.
      coroutines_.StopAll(*component);
      if (component->live_) LeaveLive(*component);
    }
  }
}

// Wakes a batch that may span many objects in one global execution order, running each component's
// Awake and enable step before moving to the next. Awake needs only an active object; going live
// also needs the component to be enabled.
void ObjectWorld::Wake(std::span<Component*> batch) {
  // Pools wake objects at every hand-out, mostly while this world is current already
  std::optional<Running> running;
  if (Current() != this) running.emplace(*this);
  // Sequences are unique, so this order is total and a plain sort (which never allocates) is
  // as good as a stable one
  std::sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
    if (a->order_ != b->order_) return a->order_ < b->order_;
    return a->sequence_ < b->sequence_;
  });
  std::array<std::byte, kActivationScratchBytes> scratch;
  ActivationArena arena(scratch.data(), scratch.size());
  std::pmr::vector<Ref<Component>> refs(batch.begin(), batch.end(), &arena);
  for (auto& ref : refs) {
    Component* component = ref.get();
    // Hooks of components earlier in the batch may have destroyed this one or deactivated its
    // object.
    if (!component || !component->gameObject().activeInHierarchy()) continue;
    if (!component->awoken_) {
      // Set before the call, so a nested Wake of the same component cannot run Awake a second
      // time.
      component->awoken_ = true;
      Invoke([component] { component->Awake(); });
    }
    // Everything is checked again because Awake may have destroyed, disabled or deactivated the
    // component, or already made it live by enabling it.
    if (ref && component->enabled_ && component->gameObject().activeInHierarchy() &&
        !component->live_) {
      BecomeLive(*component);
    }
  }
}

// State and list entry come before OnEnable, so a hook that disables the component again finds
// something to remove. Toggling before the first Start can queue it twice; RunPendingStarts skips
// the repeat through started_.
void ObjectWorld::BecomeLive(Component& component) {
  component.live_ = true;
  InsertLive(&component);
  if (!component.started_) pendingStarts_.emplace_back(&component);
  Invoke([&component] { component.OnEnable(); });
}

void ObjectWorld::LeaveLive(Component& component) {
  // Cleared before the hook, so an OnDisable that disables the component again does not re-enter.
  component.live_ = false;
  RemoveLive(&component);
  Invoke([&component] { component.OnDisable(); });
}

void ObjectWorld::SetComponentEnabled(Component& component, bool enabled) {
  // Before Awake there is nothing to switch: Wake checks enabled_ itself once Awake has run.
  if (!component.awoken_ || !component.IsAlive()) return;
  if (enabled && component.gameObject().activeInHierarchy() && !component.live_) {
    BecomeLive(component);
  } else if (!enabled && component.live_) {
    LeaveLive(component);
  }
}

void ObjectWorld::InsertLive(Component* component) {
  LiveEntry entry{component->order_, component->sequence_, component};
  // During an iteration new entries are parked in liveAdded_, since inserting into live_ would
  // shift or reallocate what is being walked.
  auto& target = iteratingLive_ ? liveAdded_ : live_;
  target.insert(std::upper_bound(target.begin(), target.end(), entry, EntryBefore<LiveEntry>),
                entry);
}

// Blanks the entry instead of erasing it, so positions stay valid for a running iteration. A
// component that went live during that iteration is still in liveAdded_, hence the search of both
// lists.
void ObjectWorld::RemoveLive(Component* component) {
  LiveEntry key{component->order_, component->sequence_, nullptr};
  for (auto* list : {&live_, &liveAdded_}) {
    // Holes the component left earlier share its key, so look past them
    auto [first, last] = std::equal_range(list->begin(), list->end(), key, EntryBefore<LiveEntry>);
    auto it = std::find_if(
        first, last, [component](const LiveEntry& entry) { return entry.component == component; });
    if (it != last) {
      it->component = nullptr;
      liveHasHoles_ = true;
      return;
    }
  }
}

// Merges parked entries and closes holes. It moves entries of live_, so it must not run while that
// list is being iterated.
void ObjectWorld::CompactLive() {
  if (!liveAdded_.empty()) {
    for (const LiveEntry& entry : liveAdded_) {
      // Went live and left again within one iteration, so it never reaches live_.
      if (!entry.component) continue;
      live_.insert(std::upper_bound(live_.begin(), live_.end(), entry, EntryBefore<LiveEntry>),
                   entry);
    }
    liveAdded_.clear();
  }
  if (liveHasHoles_) {
    std::erase_if(live_, [](const LiveEntry& entry) { return entry.component == nullptr; });
    liveHasHoles_ = false;
  }
}

void ObjectWorld::RunPendingStarts() {
  // A Start may bring further components to life; they start in this same call, but after the
  // current batch, even with a lower order.
  while (!pendingStarts_.empty()) {
    auto batch = std::exchange(pendingStarts_, {});
    std::stable_sort(
        batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
          // Live handles sort before dead ones and two dead ones count as equal. This keeps the
          // ordering valid and avoids dereferencing a dead handle, which would throw.
          if (!a || !b) return static_cast<bool>(a) && !b;
          return a->order_ != b->order_ ? a->order_ < b->order_ : a->sequence_ < b->sequence_;
        });
    for (auto& ref : batch) {
      Component* component = ref.get();
      // A component disabled before its turn is dropped without being marked started, so
      // BecomeLive queues it again later.
      if (!component || component->started_ || !component->live_) continue;
      component->started_ = true;
      Invoke([component] { component->Start(); });
    }
  }
}

std::vector<GameObject*> ObjectWorld::Objects(bool includeInactive) const {
  std::vector<GameObject*> found;
  for (const auto& object : objects_) {
    if (!object->IsAlive() || !object->scene() || !object->scene()->isLoaded) continue;
    if (includeInactive || object->activeInHierarchy()) found.push_back(object.get());
  }
  return found;
}

// A snapshot in execution order that skips holes. Components still parked in liveAdded_ are left
// out until CompactLive merges them.
std::vector<Ref<Component>> ObjectWorld::LiveReceivers() const {
  std::vector<Ref<Component>> receivers;
  for (const LiveEntry& entry : live_) {
    if (entry.component) receivers.emplace_back(entry.component);
  }
  return receivers;
}

void ObjectWorld::Post(std::function<void()> callback) {
  std::lock_guard lock(queueMutex_);
  queue_.push_back(std::move(callback));
}

void ObjectWorld::DrainMainThreadQueue() {
  std::vector<std::function<void()>> callbacks;
  {
    std::lock_guard lock(queueMutex_);
    callbacks.swap(queue_);
  }
  // Run after the lock is released, so a callback may Post without waiting on it; what it posts
  // runs at the next drain.
  for (auto& callback : callbacks) Invoke(callback);
}

void ObjectWorld::Destroy(GameObject* object) {
  // Only queued here. Asking twice is harmless, because the second handle is dead by the time it
  // is processed.
  if (object && object->IsAlive()) pendingObjectDestroys_.emplace_back(object);
}

void ObjectWorld::Destroy(Component* component) {
  if (component && component->IsAlive()) pendingComponentDestroys_.emplace_back(component);
}

void ObjectWorld::FlushPendingDestroys() {
  // Hooks may request more destruction, so rounds repeat until both queues are empty. Each queue
  // is swapped out first because those requests append to it.
  while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
    auto components = std::exchange(pendingComponentDestroys_, {});
    for (auto& ref : components) DestroyImmediate(ref.get());
    auto objects = std::exchange(pendingObjectDestroys_, {});
    for (auto& ref : objects) DestroyImmediate(ref.get());
  }
  CompactLive();
  // Memory is released here, so no caller up the stack may still be using a destroyed component or
  // object.
  deadComponents_.clear();
  deadObjects_.clear();
}

// Lists parents before their children; DestroyImmediate walks the result backwards to take
// children first.
void ObjectWorld::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform().children()) CollectSubtree(*child->gameObject(), out);
}

void ObjectWorld::DestroyImmediate(Component* component) {
  if (!component || !component->IsAlive()) return;
  coroutines_.StopAll(*component);
  if (component->live_) LeaveLive(*component);
  // OnDestroy is paired with Awake: a component that never woke dies without it.
  if (component->awoken_) Invoke([component] { component->OnDestroy(); });
  if (!component->IsAlive()) return;
  component->MarkDestroyed();
  auto& list = component->gameObject().components_;
  auto it = std::find_if(list.begin(), list.end(),
                         [component](const auto& owned) { return owned.get() == component; });
  if (it != list.end()) {
    // Ownership moves to the dead list, so a component destroyed from within its own method still
    // has valid memory when that method continues.
    deadComponents_.push_back(std::move(*it));
    list.erase(it);
  }
}

void ObjectWorld::DestroyImmediate(GameObject* object) {
  if (!object || !object->IsAlive() || object->destroyed_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(*object, subtree);
  // Marks the whole subtree before any hook runs. This stops a second destroy of the same objects,
  // keeps RefreshActivation from turning them active and keeps components added by hooks from
  // waking, while handles to them still work.
  for (GameObject* node : subtree) node->destroyed_ = true;

  // The hooks may destroy components of the dying objects themselves, so walk a snapshot
  std::vector<Ref<Component>> components;
  for (GameObject* node : subtree) {
    for (auto& owned : node->components_) components.emplace_back(owned.get());
  }
  // A separate pass, so OnDisable has run across the whole subtree before the first OnDestroy.
  for (auto& ref : components) {
    if (Component* component = ref.get()) {
      coroutines_.StopAll(*component);
      if (component->live_) LeaveLive(*component);
    }
  }
  for (auto& ref : components) {
    Component* component = ref.get();
    if (component && component->awoken_) Invoke([component] { component->OnDestroy(); });
  }
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* node = *it;
    // Covers components that the hooks added too; they missed the snapshot and die without
    // callbacks.
    for (auto& component : node->components_) component->MarkDestroyed();
    node->activeInHierarchy_ = false;
    node->MarkDestroyed();
    Unlink(*node);
  }
  std::vector<std::unique_ptr<GameObject>> kept;
  kept.reserve(objects_.size());
  // Both conditions are needed when destroys nest: if a hook of dying A destroys B, A is flagged
  // but still alive, so B's call keeps A in objects_ until A's own call finishes.
  for (auto& owned : objects_) {
    (owned->destroyed_ && !owned->IsAlive() ? deadObjects_ : kept).push_back(std::move(owned));
  }
  objects_.swap(kept);
}

void ObjectWorld::Unlink(GameObject& object) {
  // Cleared first, otherwise detaching would trigger a scene move or activation refresh on a dying
  // object.
  object.transform().onParentChanged = nullptr;
  object.transform().SetParent(nullptr, false);
}

void ObjectWorld::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->transform().parent()) root = root->transform().parent()->gameObject();
  // Given a child, this warns but still goes ahead with its root, so the whole hierarchy is moved,
  // siblings included.
  if (root != &object) {
    Log::Warning(
        "DontDestroyOnLoad only works for root GameObjects or components on root "
        "GameObjects.");
  }
  MoveToScene(*root, scenes_.dontDestroyOnLoadScene());
}

// Changes only the scene pointers, for the whole subtree, so an object and its descendants stay in
// one scene; no hooks run.
void ObjectWorld::MoveToScene(GameObject& object, Scene& scene) {
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* node : subtree) node->scene_ = &scene;
}

}  // namespace engine
