/*
 * Keeps the map of pools by integer ID. The first live manager to wake moves its authored pools
 * into it, and the static functions search it and add pools on demand, registering only valid
 * ones. Callers share ownership with the map, so a pool taken out of it lives on while someone
 * still holds it.
 */
#include "core/pool/fast_pool_manager.h"

#include <utility>

#include "engine/base/log.h"
#include "engine/scene/describe.h"
#include "engine/scene/game_object.h"

namespace Orvane::Core::Runtime::Pool {

void FastPoolManager::Awake() {
  if (_instance) {
    // This manager has no map of its own: its predefined pools are dropped without copies
    engine::Log::Error(engine::Describe(*this) +
                       ": You cannot have more than one instance of FastPoolManager in the scene!");
    predefinedPools.clear();
    return;
  }
  _instance = this;
  curTransform = &transform();
  pools.clear();
  for (FastPool& pool : predefinedPools) {
    // Init comes before the ID is read. A pool that cannot be prepared is skipped and goes away
    // with the list.
    if (!pool.Init(*curTransform)) continue;
    if (pools.contains(pool.ID())) {
      engine::Log::Error(engine::Describe(*this) +
                         ": FastPoolManager has a several pools with the same ID. Please make sure "
                         "that all your pools have unique IDs");
      // The earlier pool in the list wins: of two with ID 7, the second is never registered.
      continue;
    }
    // Moved into shared ownership, which enable_shared_from_this needs before a pool can give out
    // pointers to itself. The list keeps a moved-from shell until it is cleared after the loop.
    pools.emplace(pool.ID(), std::make_shared<FastPool>(std::move(pool)));
  }
  predefinedPools.clear();
}

std::shared_ptr<FastPool> FastPoolManager::CreatePool(const ObjectTemplate& prefab, bool warmOnLoad,
                                                      int preloadCount, int capacity) {
  if (!prefab) {
    engine::Log::Error("Creating pool with null object");
    return nullptr;
  }
  FastPoolManager& manager = Live();
  if (auto found = manager.pools.find(prefab.GetInstanceID()); found != manager.pools.end()) {
    return found->second;
  }
  auto pool =
      std::make_shared<FastPool>(prefab, *manager.curTransform, warmOnLoad, preloadCount, capacity);
  if (!pool->IsValid()) return nullptr;
  manager.pools[pool->ID()] = pool;
  return pool;
}

std::shared_ptr<FastPool> FastPoolManager::CreatePool(int id, const ObjectTemplate& prefab,
                                                      bool warmOnLoad, int preloadCount,
                                                      int capacity) {
  if (!prefab) {
    engine::Log::Error("Creating pool with null object");
    return nullptr;
  }
  FastPoolManager& manager = Live();
  // Only the ID is compared: if 7 already belongs to another template's pool, that pool comes back
  // and `prefab` goes unused.
  if (auto found = manager.pools.find(id); found != manager.pools.end()) return found->second;
  auto pool = std::make_shared<FastPool>(id, prefab, *manager.curTransform, warmOnLoad,
                                         preloadCount, capacity);
  if (!pool->IsValid()) return nullptr;
  manager.pools[id] = pool;
  return pool;
}

std::shared_ptr<FastPool> FastPoolManager::GetPool(const ObjectTemplate& prefab,
                                                   bool createIfNotExists) {
  return GetPool(prefab, 5, createIfNotExists);
}

std::shared_ptr<FastPool> FastPoolManager::GetPool(const ObjectTemplate& prefab, int preloadCount,
                                                   bool /*createIfNotExists*/) {
  if (!prefab) {
    engine::Log::Error("Trying to get pool for null object");
    return nullptr;
  }
  FastPoolManager& manager = Live();
  if (auto found = manager.pools.find(prefab.GetInstanceID()); found != manager.pools.end()) {
    return found->second;
  }
  return CreatePool(prefab, true, preloadCount, 0);
}

std::shared_ptr<FastPool> FastPoolManager::GetPool(int id, const ObjectTemplate& prefab,
                                                   bool /*createIfNotExists*/) {
  FastPoolManager& manager = Live();
  // Searched before the template is tested, so a null `prefab` still finds an existing pool and
  // fails only when one must be created.
  if (auto found = manager.pools.find(id); found != manager.pools.end()) return found->second;
  return CreatePool(id, prefab, true, 0, 0);
}

std::shared_ptr<FastPool> FastPoolManager::GetPool(engine::Component* component,
                                                   bool createIfNotExists) {
  if (!component || !component->IsAlive()) {
    engine::Log::Error("Trying to get pool for null object");
    return nullptr;
  }
  // Keyed by the component's object, so components of one object share a pool; a new one starts
  // without preloaded copies.
  return GetPool(&component->gameObject(), 0, createIfNotExists);
}

void FastPoolManager::CreatPoolIfNotExisted(const ObjectTemplate& prefab, bool /*warmOnLoad*/,
                                            int preloadCount, int capacity) {
  if (!prefab || Live().pools.contains(prefab.GetInstanceID())) return;
  CreatePool(prefab, true, preloadCount, capacity);
}

void FastPoolManager::DestroyPool(const std::shared_ptr<FastPool>& pool) {
  if (!pool) return;
  pool->ClearCache();
  // `pool` may refer to the map's own entry, reached through Pools(). ID() returns a copy, so the
  // key outlives the erased entry, but `pool` must not be used after this.
  Live().pools.erase(pool->ID());
}

const FastPoolManager::PoolMap& FastPoolManager::Pools() {
  return Live().pools;
}

engine::Routine FastPoolManager::CoDestroyPoolSlowly() {
  // Taken first: pools created or destroyed meanwhile do not disturb the walk
  std::vector<std::shared_ptr<FastPool>> walk;
  for (const auto& [id, pool] : pools) walk.push_back(pool);
  // Each cache is emptied before the next is started, at one copy a frame: caches of 3 and 4
  // copies take about 7 frames.
  for (const auto& pool : walk) co_await pool->CoClearCache();
}

}  // namespace Orvane::Core::Runtime::Pool
