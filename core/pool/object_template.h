// What a pool copies: an object template from content, or a live object (a pool's inactive scene
// copy, or an object that code gives as the template).
#pragma once

#include <cstddef>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"

namespace engine {
class World;
}

namespace Orvane::Core::Runtime::Pool {

class FastPool;

class ObjectTemplate {
 public:
  ObjectTemplate() = default;
  ObjectTemplate(std::nullptr_t) {}
  ObjectTemplate(const engine::Template* asset) : asset_(asset) {}
  ObjectTemplate(const engine::Template& asset) : asset_(&asset) {}
  ObjectTemplate(engine::GameObject* object) : object_(object) {}
  ObjectTemplate(engine::GameObject& object) : object_(&object) {}

  // False when none was given or the object has been destroyed
  explicit operator bool() const;
  // The engine's instance number of the template or object; 0 when absent
  int GetInstanceID() const;
  // Empty when absent
  std::string name() const;
  // A copy at the top level or under `parent`; null, with the error logged, when absent or when
  // the copy cannot be built
  engine::GameObject* Instantiate(engine::World& world, engine::Transform* parent) const;

 private:
  // Authored pools name their template by asset name
  friend class FastPool;

  bool IsObject() const { return object_.Identity() != nullptr; }

  const engine::Template* asset_ = nullptr;
  engine::Ref<engine::GameObject> object_;
};

}  // namespace Orvane::Core::Runtime::Pool
