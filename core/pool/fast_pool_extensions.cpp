/*
 * Turns a template, component or pool ID into a pool through FastPoolManager and lets that pool do
 * the work. The FastDestroy overloads meet in the one that takes a pool, which gives the copy to
 * it or, without one, destroys the copy. The false passed to GetPool does not stop a missing pool
 * from being created, so a call may clone objects as a side effect.
 */
#include "core/pool/fast_pool_extensions.h"

#include "core/pool/fast_pool_manager.h"
#include "engine/world.h"

namespace Orvane::Core::Runtime::Pool::FastPoolExtensions {

engine::GameObject* FastInstantiate(const ObjectTemplate& prefab, engine::Transform* parent) {
  auto pool = FastPoolManager::GetPool(prefab, false);
  return pool ? pool->FastInstantiate(parent) : nullptr;
}

engine::GameObject* FastInstantiate(const ObjectTemplate& prefab, glm::vec3 position,
                                    glm::quat rotation, engine::Transform* parent) {
  auto pool = FastPoolManager::GetPool(prefab, false);
  return pool ? pool->FastInstantiate(position, rotation, parent) : nullptr;
}

engine::GameObject* FastInstantiate(const ObjectTemplate& prefab, int poolID,
                                    engine::Transform* parent) {
  // A registered poolID wins whatever template is given; the template matters only when the pool
  // has to be created.
  auto pool = FastPoolManager::GetPool(poolID, prefab, false);
  return pool ? pool->FastInstantiate(parent) : nullptr;
}

engine::GameObject* FastInstantiate(const ObjectTemplate& prefab, int poolID, glm::vec3 position,
                                    glm::quat rotation, engine::Transform* parent) {
  auto pool = FastPoolManager::GetPool(poolID, prefab, false);
  return pool ? pool->FastInstantiate(position, rotation, parent) : nullptr;
}

void FastDestroy(const engine::Ref<engine::GameObject>& object, const ObjectTemplate& prefab) {
  // For a template without a pool, GetPool first builds one with five preloaded copies and no cap,
  // so this object becomes the sixth in its cache.
  FastDestroy(object, FastPoolManager::GetPool(prefab, false));
}

void FastDestroy(const engine::Ref<engine::GameObject>& object, engine::Component* component) {
  // The pool is looked up by the component's own game object, so the component has to be the
  // template's, not the copy's.
  FastDestroy(object, FastPoolManager::GetPool(component, false));
}

void FastDestroy(const engine::Ref<engine::GameObject>& object,
                 const std::shared_ptr<FastPool>& pool) {
  if (pool) {
    pool->FastDestroy(object);
  } else if (engine::GameObject* orphan = object.get()) {
    orphan->world().Destroy(orphan);
  }
}

void FastDestroy(const engine::Ref<engine::GameObject>& object, int poolID) {
  FastDestroy(object, FastPoolManager::GetPool(poolID, nullptr, false));
}

}  // namespace Orvane::Core::Runtime::Pool::FastPoolExtensions
