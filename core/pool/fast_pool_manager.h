// The scene component that owns every pool, keyed by pool ID, and the static entry points that
// create and find pools through the one manager.
#pragma once

#include <concepts>
#include <map>
#include <memory>
#include <vector>

#include "core/pool/fast_pool.h"
#include "core/pool/object_template.h"
#include "engine/scene/component.h"
#include "engine/scene/coroutine.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace Orvane::Core::Runtime::Pool {

// Main thread only. The static operations need a live manager: without one they raise the
// engine's MissingReferenceError, which the engine logs around every component callback.
class FastPoolManager : public engine::Component {
 public:
  using PoolMap = std::map<int, std::shared_ptr<FastPool>>;

  // The first manager created; never cleared, so it tests absent once that manager is destroyed
  static engine::Ref<FastPoolManager> Instance() { return _instance; }

  // The pool already registered under the template's instance number is returned unchanged
  static std::shared_ptr<FastPool> CreatePool(const ObjectTemplate& prefab, bool warmOnLoad,
                                              int preloadCount, int capacity);
  // The pool already registered under `id` is returned unchanged
  static std::shared_ptr<FastPool> CreatePool(int id, const ObjectTemplate& prefab, bool warmOnLoad,
                                              int preloadCount, int capacity);
  // Null, without a message, when the component is missing
  template <std::derived_from<engine::Component> T>
  static std::shared_ptr<FastPool> CreatePoolC(T* component, bool warmOnLoad, int preloadCount,
                                               int capacity);

  // A missing pool is always created, whatever `createIfNotExists` says: warm, with 5 preloaded
  // copies (or `preloadCount`), no cap
  static std::shared_ptr<FastPool> GetPool(const ObjectTemplate& prefab, bool createIfNotExists);
  static std::shared_ptr<FastPool> GetPool(const ObjectTemplate& prefab, int preloadCount,
                                           bool createIfNotExists);
  // Creates a missing pool warm, with no preloaded copy and no cap
  static std::shared_ptr<FastPool> GetPool(int id, const ObjectTemplate& prefab,
                                           bool createIfNotExists);
  static std::shared_ptr<FastPool> GetPool(engine::Component* component, bool createIfNotExists);

  // The created pool is always warm, whatever `warmOnLoad` says
  static void CreatPoolIfNotExisted(const ObjectTemplate& prefab, bool warmOnLoad, int preloadCount,
                                    int capacity);
  // Clears the pool's cache and unregisters its ID; a null pool is ignored
  static void DestroyPool(const std::shared_ptr<FastPool>& pool);
  static const PoolMap& Pools();

  // Runs each registered pool's CoClearCache in turn, one after the other; pools stay registered
  engine::Routine CoDestroyPoolSlowly();

  void Awake() override;

  template <class V>
  void Reflect(V& v) {
    v("predefinedPools", predefinedPools);
  }

  // Registered and then emptied when the manager is created
  std::vector<FastPool> predefinedPools;

 private:
  static FastPoolManager& Live() { return *_instance; }

  static inline engine::Ref<FastPoolManager> _instance;
  PoolMap pools;
  engine::Ref<engine::Transform> curTransform;
};

template <std::derived_from<engine::Component> T>
std::shared_ptr<FastPool> FastPoolManager::CreatePoolC(T* component, bool warmOnLoad,
                                                       int preloadCount, int capacity) {
  if (!component || !component->IsAlive()) return nullptr;
  return CreatePool(&component->gameObject(), warmOnLoad, preloadCount, capacity);
}

}  // namespace Orvane::Core::Runtime::Pool
