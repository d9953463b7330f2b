/*
 * Keeps a game object's own state and reports activation changes and new components to its World;
 * the file is short, and setters update the object before the World is told.
 */
#include "engine/game_object.h"

#include "engine/component.h"
#include "engine/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(this, LivenessToken()) {
  transform_.nameProvider = [this] { return std::string_view(name_); };
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_.RefreshActivation(*this);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component& attached = *component;
  // The back pointer is set before the World hears of the component, so the World can already
  // reach its object.
  attached.gameObject_ = this;
  components_.push_back(std::move(component));
  world_.OnComponentAttached(attached);
  return attached;
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const Transform* node = transform_.parent(); node; node = node->parent()) {
    // Ancestors are prepended, so Hand under Arm under Root gives "Root/Arm/Hand".
    path = node->gameObject()->name() + "/" + path;
  }
  return path;
}

}  // namespace engine
