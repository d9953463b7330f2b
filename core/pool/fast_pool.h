// The pool of one template: a stack of deactivated copies handed out again, with preloading, an
// optional cap, optional re-parenting of cached copies and optional notification of the copies.
#pragma once

#include <concepts>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <stack>
#include <string>
#include <vector>

#include "core/pool/object_template.h"
#include "core/pool/pool_item_notification_type.h"
#include "engine/scene/component.h"
#include "engine/scene/coroutine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace Orvane::Core::Runtime::Pool {

// Main thread only. A pool belongs to the world of its root and must not outlive it.
class FastPool : public std::enable_shared_from_this<FastPool> {
 public:
  // An authored pool: its manager calls Init
  FastPool() = default;
  FastPool(ObjectTemplate sourcePrefab, engine::Transform& root, bool warmOnLoad, int preloadCount,
           int capacity);
  FastPool(int id, ObjectTemplate sourcePrefab, engine::Transform& root, bool warmOnLoad,
           int preloadCount, int capacity);
  // Two pools must never share copies
  FastPool(const FastPool&) = delete;
  FastPool& operator=(const FastPool&) = delete;
  FastPool(FastPool&&) noexcept = default;
  FastPool& operator=(FastPool&&) noexcept = default;

  int ID() const { return id_; }
  bool IsValid() const { return isValid_; }
  // The name of the current source; in warm mode that of the inactive scene copy
  std::string Name() const { return sourcePrefab.name(); }
  int Cached() const { return static_cast<int>(cache.size()); }

  // Prepares the pool with `root`, the transform of the manager's object; false, with the error
  // logged, when the template is missing or cannot be copied
  bool Init(engine::Transform& root);

  // Hands out a copy, active. A cached copy gets the local position and rotation, is attached to
  // `parent` when one is given (else keeps its parent) and is notified; with the cache empty a
  // new clone is made, which is not notified. Null when no copy can be made.
  engine::GameObject* FastInstantiate(engine::Transform* parent = nullptr);
  engine::GameObject* FastInstantiate(glm::vec3 position, glm::quat rotation,
                                      engine::Transform* parent = nullptr);
  // The handed-out copy's T, null when it has none
  template <class T>
  T* FastInstantiate(engine::Transform* parent = nullptr);
  template <class T>
  T* FastInstantiate(glm::vec3 position, glm::quat rotation, engine::Transform* parent = nullptr);

  // Takes a copy back: cached, notified and deactivated, or destroyed at the end of the frame
  // when the cache is full. The pool trusts each copy to be given back once, and only to it.
  void FastDestroy(const engine::Ref<engine::GameObject>& object);
  template <std::derived_from<engine::Component> T>
  void FastDestroy(T* component);

  // Destroys every cached copy at the end of the frame; the warm source copy stays
  void ClearCache();
  // Destroys one cached copy at the end of each frame until none is left; a pool that its
  // manager drops meanwhile stays alive until this ends
  engine::Routine CoClearCache();

  // Authored pools name their template by asset name
  template <class V>
  void Reflect(V& v) {
    v("sourcePrefab", sourcePrefab.asset_);
    v("Capacity", Capacity);
    v("PreloadCount", PreloadCount);
    v("NotificationType", NotificationType);
    v("WarmOnLoad", WarmOnLoad);
    v("ParentOnCache", ParentOnCache);
    v("useCustomID", useCustomID);
    v("customID", customID);
    v("cached_internal", cached_internal);
  }

  ObjectTemplate sourcePrefab;
  // Most copies the cache keeps; 0: no limit
  int Capacity = 0;
  int PreloadCount = 0;
  // Content asking for more is cut to this: every preloaded copy is a whole live object tree
  static constexpr int kMaxPreload = 10000;
  PoolItemNotificationType NotificationType = PoolItemNotificationType::None;
  bool WarmOnLoad = true;
  bool ParentOnCache = false;
  bool useCustomID = false;
  int customID = -1;
  // Counted on every push and pop, for designers only; Cached() is the truth
  int cached_internal = 0;

 private:
  using Cache =
      std::stack<engine::Ref<engine::GameObject>, std::vector<engine::Ref<engine::GameObject>>>;

  engine::GameObject* Clone(glm::vec3 position, glm::quat rotation, engine::Transform* parent);
  void Notify(engine::GameObject& copy, bool handedOut);
  engine::Routine ClearOneAFrame(std::shared_ptr<FastPool> keepAlive);

  int id_ = 0;
  bool isValid_ = false;
  engine::World* world_ = nullptr;
  Cache cache;
  engine::Ref<engine::Transform> parentTransform;
  engine::WaitForEndOfFrame waitEndFrame;
};

template <class T>
T* FastPool::FastInstantiate(engine::Transform* parent) {
  return FastInstantiate<T>(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
}

template <class T>
T* FastPool::FastInstantiate(glm::vec3 position, glm::quat rotation, engine::Transform* parent) {
  engine::GameObject* copy = FastInstantiate(position, rotation, parent);
  return copy ? copy->GetComponent<T>() : nullptr;
}

template <std::derived_from<engine::Component> T>
void FastPool::FastDestroy(T* component) {
  FastDestroy(component && component->IsAlive() ? &component->gameObject() : nullptr);
}

}  // namespace Orvane::Core::Runtime::Pool
