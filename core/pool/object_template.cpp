/*
 * Lets callers use a content template and a live object alike: each operation first tests that its
 * source is present, then forwards to whichever kind is held.
 */
#include "core/pool/object_template.h"

#include "engine/base/log.h"
#include "engine/world.h"

namespace Orvane::Core::Runtime::Pool {

ObjectTemplate::operator bool() const {
  // A live object is tested through its reference, so one destroyed meanwhile reads as absent; an
  // asset is tested only for null.
  return IsObject() ? static_cast<bool>(object_) : asset_ != nullptr;
}

int ObjectTemplate::GetInstanceID() const {
  if (!*this) return 0;
  return IsObject() ? object_->GetInstanceID() : asset_->GetInstanceID();
}

std::string ObjectTemplate::name() const {
  if (!*this) return {};
  return IsObject() ? object_->name() : asset_->name();
}

engine::GameObject* ObjectTemplate::Instantiate(engine::World& world,
                                                engine::Transform* parent) const {
  if (!*this) {
    engine::Log::Error("The Object you want to instantiate is null.");
    return nullptr;
  }
  return IsObject() ? world.Instantiate(*object_, parent) : world.Instantiate(*asset_, parent);
}

}  // namespace Orvane::Core::Runtime::Pool
