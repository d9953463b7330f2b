/*
 * Implements the side of an object that depends on its world: attaching components, switching
 * activation, delivering named messages and building paths. The object owns its components and its
 * own active flag, while world_ decides which lifecycle callbacks follow, so each change is stored
 * here first and then announced to the world. Messages go through a snapshot of weak handles,
 * collected over the active hierarchy and looked up in the type registry.
 */
#include "engine/scene/game_object.h"

#include <array>
#include <cstddef>
#include <memory_resource>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object_world.h"

namespace engine {
namespace {

using Receivers = std::pmr::vector<Ref<Component>>;

void CollectReceivers(const GameObject& object, bool withChildren, Receivers& out) {
  if (!object.activeInHierarchy()) return;
  for (const auto& component : object.components()) {
    if (component->IsAlive()) out.emplace_back(component.get());
  }
  if (!withChildren) return;
  for (const Transform* child : object.transform().children()) {
    CollectReceivers(*child->gameObject(), true, out);
  }
}

// Receivers are fixed before the first call, so an operation that adds, removes or moves
// objects does not change who gets this message; the usual few stay off the heap
bool Deliver(GameObject& object, std::string_view name, bool withChildren) {
  std::array<std::byte, 1024> buffer;
  std::pmr::monotonic_buffer_resource arena(buffer.data(), buffer.size());
  Receivers receivers(&arena);
  CollectReceivers(object, withChildren, receivers);
  bool received = false;
  for (const Ref<Component>& ref : receivers) {
    Component* component = ref.get();
    if (!component) continue;
    // The lookup uses the exact dynamic type, so the entry found is the one whose operations were
    // recorded for this very class.
    const TypeRegistry::Entry* entry = object.objectWorld().types().Find(typeid(*component));
    if (!entry) continue;
    auto operation = entry->messages.find(name);
    if (operation == entry->messages.end()) continue;
    received = true;
    ObjectWorld::Invoke([&] { operation->second(*component); });
  }
  return received;
}

}  // namespace

World& GameObject::world() const {
  return world_.world();
}

// The transform takes this object's liveness token, so marking the object destroyed also makes
// handles to its transform test false. The name provider reads name_ on demand and therefore
// follows SetName.
GameObject::GameObject(ObjectWorld& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(this, LivenessToken()) {
  transform_.nameProvider = [this] { return std::string_view(name_); };
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_.RefreshActivation(*this);
}

// The back pointer and the ownership must be in place before the world is told:
// OnComponentAttached reads gameObject() and may run Awake at once, which may look the component
// up on its object.
Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component& attached = *component;
  attached.gameObject_ = this;
  components_.push_back(std::move(component));
  world_.OnComponentAttached(attached);
  return attached;
}

bool GameObject::SendMessage(std::string_view name) {
  return Deliver(*this, name, false);
}
bool GameObject::BroadcastMessage(std::string_view name) {
  return Deliver(*this, name, true);
}

const std::string& GameObject::contentFile() const {
  static const std::string kNone;
  return contentFile_ ? *contentFile_ : kNone;
}

std::string GameObject::Path() const {
  // Gathered leaf first and joined once: prepending would copy the path at every level
  std::vector<const std::string*> names{&name_};
  // For Canvas > Panel > Retry the length is 5 + (5 + 1) + (6 + 1) = 18, exactly
  // "Canvas/Panel/Retry".
  size_t length = name_.size();
  for (const Transform* node = transform_.parent(); node; node = node->parent()) {
    names.push_back(&node->gameObject()->name());
    length += names.back()->size() + 1;
  }
  std::string path;
  path.reserve(length);
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    // The position test matters when the root's name is empty: the path is still empty at the
    // second name, yet needs its slash, as in "/Retry".
    if (!path.empty() || name != names.rbegin()) path += '/';
    path += **name;
  }
  return path;
}

}  // namespace engine
