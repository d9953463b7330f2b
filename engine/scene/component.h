// Base of every scripted component: the engine calls its hooks at fixed moments of the lifecycle
// and the frame (see World for the order).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/coroutine.h"
#include "engine/scene/object.h"

namespace engine {

class Collider;
class GameObject;
class ObjectWorld;
class Transform;
class World;
struct Time;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  World& world() const;
  ObjectWorld& objectWorld() const;
  const Time& time() const;
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  CoroutineId StartCoroutine(Routine routine);
  void StopCoroutine(CoroutineId id);
  void StopAllCoroutines();

  // Lower runs earlier, in every lifecycle and frame pass
  virtual int ExecutionOrder() const { return 0; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // After a fixed step, on both colliders' objects (and a child collider's body object); also
  // reaches disabled components of active objects
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

 private:
  friend class GameObject;
  friend class ObjectWorld;

  GameObject* gameObject_ = nullptr;
  long long sequence_ = 0;
  int order_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  // Between OnEnable and OnDisable
  bool live_ = false;
};

}  // namespace engine

#include "engine/scene/game_object.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
