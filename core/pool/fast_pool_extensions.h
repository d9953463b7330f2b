// Shorthand for handing out and taking back copies by template or pool ID through the manager's
// pools (looked up, and created when missing, as FastPoolManager::GetPool does).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "core/pool/fast_pool.h"
#include "core/pool/object_template.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

// Hand-outs return null when no pool can be found. A copy given back where no pool can be found
// (a missing template or component, or a pool ID without a pool) is destroyed after the lookup's
// error, so that it does not linger active outside every pool.
namespace Orvane::Core::Runtime::Pool::FastPoolExtensions {

engine::GameObject* FastInstantiate(const ObjectTemplate& prefab, engine::Transform* parent);
engine::GameObject* FastInstantiate(const ObjectTemplate& prefab, glm::vec3 position,
                                    glm::quat rotation, engine::Transform* parent);
engine::GameObject* FastInstantiate(const ObjectTemplate& prefab, int poolID,
                                    engine::Transform* parent);
engine::GameObject* FastInstantiate(const ObjectTemplate& prefab, int poolID, glm::vec3 position,
                                    glm::quat rotation, engine::Transform* parent);

void FastDestroy(const engine::Ref<engine::GameObject>& object, const ObjectTemplate& prefab);
void FastDestroy(const engine::Ref<engine::GameObject>& object, engine::Component* component);
void FastDestroy(const engine::Ref<engine::GameObject>& object,
                 const std::shared_ptr<FastPool>& pool);
void FastDestroy(const engine::Ref<engine::GameObject>& object, int poolID);

}  // namespace Orvane::Core::Runtime::Pool::FastPoolExtensions
