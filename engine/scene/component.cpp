/*
 * Forwards a component's questions to its game object, and reaches the world, the clock and the
 * coroutine scheduler through it. The forwarding calls follow gameObject_ without a null test, so
 * they need a component already attached to an object.
 */
#include "engine/scene/component.h"

#include "engine/scene/object_world.h"

namespace engine {

Transform& Component::transform() const {
  return gameObject_->transform();
}
World& Component::world() const {
  return gameObject_->world();
}
ObjectWorld& Component::objectWorld() const {
  return gameObject_->objectWorld();
}
const Time& Component::time() const {
  return gameObject_->objectWorld().time();
}
const std::string& Component::name() const {
  return gameObject_->name();
}
bool Component::CompareTag(std::string_view tag) const {
  return gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an object only the flag is stored, and the object world is not told.
  if (gameObject_) objectWorld().SetComponentEnabled(*this, enabled);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && IsAlive();
}

CoroutineId Component::StartCoroutine(Routine routine) {
  // Only the object's activity counts here, so a disabled component on an active object can start
  // routines.
  if (!gameObject_->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '" + name() +
               "' is inactive!");
    return {};
  }
  return objectWorld().coroutines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(CoroutineId id) {
  objectWorld().coroutines().Stop(id);
}
void Component::StopAllCoroutines() {
  objectWorld().coroutines().StopAll(*this);
}

}  // namespace engine
