// At most one live component of each manager type, reached through the static Instance; its
// one-time set-up Init runs when that component is created, before any start or update.
#pragma once

#include <string>

#include "core/singleton/singleton_attribute.h"
#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/describe.h"
#include "engine/scene/template.h"
#include "engine/world.h"

namespace Orvane::Core::Runtime::Singleton {

// The full name of a type with its namespace, written with dots as in log messages
std::string SingletonTypeName(const std::type_info& type);

template <class T>
class Singleton : public engine::Component {
 public:
  // Neither searches nor creates: absent before the first copy exists and after it died
  static engine::Ref<T> Instance() { return _instance; }

  void Awake() override {
    if (world().template FindObjectsOfType<T>().size() >= 2) {
      world().Destroy(&gameObject());
      GetInstance(world());
      return;
    }
    GetInstance(world());
    Init();
  }

 protected:
  virtual void Init() = 0;

 private:
  static void GetInstance(engine::World& world);

  static inline engine::Ref<T> _instance;
};

template <class T>
void Singleton<T>::GetInstance(engine::World& world) {
  if (_instance) return;
  const std::string typeName = SingletonTypeName(typeid(T));
  std::vector<T*> found = world.FindObjectsOfType<T>();
  if (found.empty()) {
    if constexpr (!HasSingletonAttribute<T>) {
      engine::Log::Error(typeName +
                         "class does not have SingletonAttribute ! Please add "
                         "SingletonAttribute for " +
                         typeName);
    } else if (T::kSingletonAttribute.Name.empty()) {
      engine::Log::Error("Cannot find prefab of " + typeName);
    } else {
      std::string name(T::kSingletonAttribute.Name);
      auto* source = world.resources().Exists(name)
                         ? world.resources().template Load<engine::Template>(name)
                         : nullptr;
      engine::GameObject* created = source ? world.Instantiate(*source) : nullptr;
      if (created) {
        _instance = created->GetComponent<T>();
        created->SetName(typeName);
        return;
      }
      engine::Log::Error("Cannot find prefab of " + typeName + "! Put prefab of" + typeName +
                         " into Resources folder");
    }
    _instance = nullptr;
    return;
  }
  _instance = found.front();
  if (found.size() > 1) {
    // Named by the first copy that goes, so that the designer finds the one too many
    engine::Log::Warning(engine::Describe(*found[1]) +
                         ": There is more than one instance of Singleton of type \"" + typeName +
                         "\". Keeping the first. Destroying the others.");
    for (size_t i = 1; i < found.size(); ++i) world.DestroyImmediate(&found[i]->gameObject());
  }
  if constexpr (HasSingletonAttribute<T>) {
    if (T::kSingletonAttribute.IsDontDestroy) world.DontDestroyOnLoad(_instance->gameObject());
  }
}

}  // namespace Orvane::Core::Runtime::Singleton
