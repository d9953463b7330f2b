// An object of a scene: name, tag, layer, activation, its transform and its components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/transform.h"

namespace engine {

class Component;
class ObjectWorld;
class World;
struct Scene;

class GameObject : public Object {
 public:
  GameObject(ObjectWorld& world, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer != layer_) SceneChanges::Note();
    layer_ = layer;
  }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  ObjectWorld& objectWorld() const { return world_; }
  World& world() const;
  Scene* scene() const { return scene_; }

  // Components added to a live, active object wake at once; in a template being built they wake
  // with the rest of the instance
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    AddComponent(std::unique_ptr<Component>(std::move(component)));
    return added;
  }
  Component& AddComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Calls the operation `name` that a component's registered type declares with v.Message on
  // each component of this object, disabled ones too; an inactive object receives nothing. True
  // when some component received it.
  bool SendMessage(std::string_view name);
  // The same for this object and every active object below it, parents before children
  bool BroadcastMessage(std::string_view name);

  // Slash-separated path from the scene root, for error messages and the inspector
  std::string Path() const;
  // The content file (scene, level or template) whose instantiation built this object, its
  // nested template instances included, and copies of such an object; empty for objects made by
  // code. Error lines name it (see Describe)
  const std::string& contentFile() const;

 private:
  friend class ObjectWorld;
  friend class TemplateBuilder;

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const;

  ObjectWorld& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  Scene* scene_ = nullptr;
  // Shared by every object of one build
  std::shared_ptr<const std::string> contentFile_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponent() const {
  if constexpr (std::is_same_v<T, Transform>) {
    return const_cast<Transform*>(&transform_);
  } else {
    for (const auto& component : components_) {
      if (auto* found = dynamic_cast<T*>(component.get()); found && found->IsAlive()) return found;
    }
    return nullptr;
  }
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* node = &transform_; node; node = node->parent()) {
    if (T* found = node->gameObject()->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& component : components_) {
    if (auto* match = dynamic_cast<T*>(component.get()); match && match->IsAlive()) {
      found.push_back(match);
    }
  }
  for (const Transform* child : transform_.children()) {
    child->gameObject()->CollectInChildren(found, includeInactive);
  }
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(found, includeInactive);
  return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  auto found = GetComponentsInChildren<T>(includeInactive);
  return found.empty() ? nullptr : found.front();
}

}  // namespace engine
