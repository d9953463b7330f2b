/*
 * Keeps deactivated copies of a template on a stack and hands them out again, cloning a new one
 * only when the stack has no live copy left. Init comes first: it sets the world that cloning
 * needs, then fills the stack by sending new clones through the same return path that callers use.
 * Handing out pops, activates and notifies; returning pushes, notifies and deactivates, or
 * destroys the copy when the pool is full. An entry turns null when its object is destroyed
 * elsewhere, so entries are tested before use.
 */
#include "core/pool/fast_pool.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory_resource>
#include <utility>

#include "core/pool/i_fast_pool_item.h"
#include "engine/base/log.h"
#include "engine/scene/describe.h"
#include "engine/world.h"

namespace Orvane::Core::Runtime::Pool {
namespace {

constexpr glm::vec3 kOrigin{0.0f};
// glm's quaternion constructor takes w first, so this is no rotation.
constexpr glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

FastPool::FastPool(ObjectTemplate sourcePrefab, engine::Transform& root, bool warmOnLoad,
                   int preloadCount, int capacity)
    : sourcePrefab(std::move(sourcePrefab)),
      Capacity(capacity),
      PreloadCount(preloadCount),
      WarmOnLoad(warmOnLoad) {
  Init(root);
}

// useCustomID and customID are set before the body runs, because Init reads them to choose the
// pool's ID. The result of Init is dropped here; a failed set-up shows in isValid_, which turns
// true only at the end of Init.
FastPool::FastPool(int id, ObjectTemplate sourcePrefab, engine::Transform& root, bool warmOnLoad,
                   int preloadCount, int capacity)
    : sourcePrefab(std::move(sourcePrefab)),
      Capacity(capacity),
      PreloadCount(preloadCount),
      WarmOnLoad(warmOnLoad),
      useCustomID(true),
      customID(id) {
  Init(root);
}

bool FastPool::Init(engine::Transform& root) {
  isValid_ = false;
  world_ = &root.gameObject()->world();
  if (!sourcePrefab) {
    engine::Log::Error(engine::Describe(*root.gameObject()) + ": Creating pool with null prefab!");
    return false;
  }
  cached_internal = 0;
  if (PreloadCount > kMaxPreload) {
    engine::Log::Error(fmt::format("{}: Pool of {}: PreloadCount {} is more than {}; preloading {}",
                                   engine::Describe(*root.gameObject()), sourcePrefab.name(),
                                   PreloadCount, kMaxPreload, kMaxPreload));
    PreloadCount = kMaxPreload;
  }
  std::vector<engine::Ref<engine::GameObject>> storage;
  // A negative count reserves nothing, and the preload loop below then makes no copies.
  storage.reserve(static_cast<size_t>(std::max(PreloadCount, 0)));
  cache = Cache(std::move(storage));
  parentTransform = &root;
  // Read before the warm-up replaces sourcePrefab, so the ID is that of the original prefab and
  // not of the scene copy.
  id_ = useCustomID ? customID : sourcePrefab.GetInstanceID();

  if (WarmOnLoad) {
    std::string sceneName = sourcePrefab.name() + "_SceneSource";
    engine::GameObject* source = Clone(kOrigin, kIdentity, &root);
    if (!source) return false;
    // From here on Clone copies this scene object, which is switched off below. A PreloadCount of
    // 5 therefore instantiates 6 objects: this source and 5 copies.
    sourcePrefab = source;
    source->SetName(std::move(sceneName));
    source->SetActive(false);
  }
  for (int i = 0; i < PreloadCount; ++i) {
    engine::GameObject* copy = Clone(kOrigin, kIdentity, nullptr);
    if (!copy) return false;
    // The normal return path, so a preloaded copy gets the return notification and is subject to
    // Capacity before its first use.
    FastDestroy(copy);
  }
  isValid_ = true;
  return true;
}

engine::GameObject* FastPool::Clone(glm::vec3 position, glm::quat rotation,
                                    engine::Transform* parent) {
  if (!world_) {
    engine::Log::Error("The pool of " + Name() + " is used before its Init");
    return nullptr;
  }
  engine::GameObject* copy = sourcePrefab.Instantiate(*world_, parent);
  if (!copy) return nullptr;
  copy->transform().SetLocalPosition(position);
  copy->transform().SetLocalRotation(rotation);
  return copy;
}

engine::GameObject* FastPool::FastInstantiate(engine::Transform* parent) {
  return FastInstantiate(kOrigin, kIdentity, parent);
}

engine::GameObject* FastPool::FastInstantiate(glm::vec3 position, glm::quat rotation,
                                              engine::Transform* parent) {
  while (!cache.empty()) {
    // Popped and uncounted before the test, so an entry whose object is gone leaves the stack too.
    // With a dead entry above a live one, the second pass returns the live copy.
    engine::Ref<engine::GameObject> entry = std::move(cache.top());
    cache.pop();
    --cached_internal;
    engine::GameObject* copy = entry.get();
    if (!copy) {
      engine::Log::Warning("The pool with the " + Name() +
                           " prefab contains null entry. Don't destroy cached items manually!");
      continue;
    }
    copy->transform().SetLocalPosition(position);
    copy->transform().SetLocalRotation(rotation);
    // Without a parent argument a reused copy keeps its current one, which is the pool's root if
    // ParentOnCache moved it there.
    if (parent) copy->transform().SetParent(parent, false);
    // Must come before Notify, since an inactive copy receives no messages; FastDestroy mirrors
    // this by notifying before it deactivates.
    copy->SetActive(true);
    Notify(*copy, true);
    return copy;
  }
  // A fresh clone gets no notification from the pool here; only reused copies do.
  engine::GameObject* copy = Clone(position, rotation, parent);
  // Clones of the inactive scene copy start inactive
  if (copy && WarmOnLoad) copy->SetActive(true);
  return copy;
}

void FastPool::FastDestroy(const engine::Ref<engine::GameObject>& object) {
  engine::GameObject* copy = object.get();
  if (!copy) {
    engine::Log::Warning("Attempt to destroy a null object");
    return;
  }
  // A Capacity of 0 or less means no limit. At the limit the copy is destroyed without a
  // notification.
  if (Capacity > 0 && Cached() >= Capacity) {
    copy->world().Destroy(copy);
    return;
  }
  cache.push(object);
  ++cached_internal;
  if (ParentOnCache && parentTransform) copy->transform().SetParent(parentTransform.get(), false);
  Notify(*copy, false);
  copy->SetActive(false);
}

void FastPool::Notify(engine::GameObject& copy, bool handedOut) {
  const char* message = handedOut ? "OnFastInstantiate" : "OnFastDestroy";
  switch (NotificationType) {
    case PoolItemNotificationType::None:
      return;
    case PoolItemNotificationType::Interface: {
      // Fixed before the first call, so a hook that adds or removes components changes nothing
      // here; the usual few stay off the heap
      std::array<std::byte, 512> buffer;
      std::pmr::monotonic_buffer_resource arena(buffer.data(), buffer.size());
      std::pmr::vector<std::pair<engine::Ref<engine::Component>, IFastPoolItem*>> items(&arena);
      for (const auto& component : copy.components()) {
        auto* item = dynamic_cast<IFastPoolItem*>(component.get());
        if (item && component->IsAlive()) items.emplace_back(component.get(), item);
      }
      for (const auto& [component, item] : items) {
        // An earlier hook may have destroyed this component; the reference then tests false, and
        // the raw item pointer beside it must not be used.
        if (!component) continue;
        if (handedOut) {
          item->OnFastInstantiate();
        } else {
          item->OnFastDestroy();
        }
      }
      return;
    }
    case PoolItemNotificationType::SendMessage:
      // An inactive copy receives no message, which is no missing receiver
      if (!copy.SendMessage(message) && copy.activeInHierarchy()) {
        engine::Log::Error(
            fmt::format("{}: SendMessage {} has no receiver!", engine::Describe(copy), message));
      }
      return;
    case PoolItemNotificationType::BroadcastMessage:
      if (!copy.BroadcastMessage(message) && copy.activeInHierarchy()) {
        engine::Log::Error(fmt::format("{}: BroadcastMessage {} has no receiver!",
                                       engine::Describe(copy), message));
      }
      return;
  }
}

void FastPool::ClearCache() {
  while (!cache.empty()) {
    if (engine::GameObject* copy = cache.top().get()) copy->world().Destroy(copy);
    cache.pop();
  }
  cached_internal = 0;
}

engine::Routine FastPool::CoClearCache() {
  // lock() gives null when no shared_ptr owns the pool; the routine then holds nothing, and the
  // pool's owner must keep it alive until the routine ends.
  return ClearOneAFrame(weak_from_this().lock());
}

// `keepAlive` lives in the routine's frame: it holds a shared pool until the routine ends
engine::Routine FastPool::ClearOneAFrame(std::shared_ptr<FastPool> /*keepAlive*/) {
  // Each pass waits once and removes one entry, so 3 cached copies take 3 waits. Copies returned
  // meanwhile are cleared too, as the loop runs until the stack is empty.
  while (!cache.empty()) {
    co_await waitEndFrame;
    // Hand-outs may have emptied the cache during the frame
    if (cache.empty()) break;
    if (engine::GameObject* copy = cache.top().get()) copy->world().Destroy(copy);
    cache.pop();
  }
  cached_internal = 0;
}

}  // namespace Orvane::Core::Runtime::Pool
