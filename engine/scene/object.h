// Base of everything the world owns (objects, components, transforms) and the weak handle to it.
// A handle tests false once its object is destroyed, so game code can keep references to objects
// that may die without risking a dangling pointer.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace engine {

// Readable C++ name of a type, for messages
std::string DemangledName(const std::type_info& type);

struct Liveness {
  bool alive = true;
};

// Raised when code dereferences a handle to a destroyed object; the world catches it around
// every callback and logs it as an error
class MissingReferenceError : public std::runtime_error {
 public:
  explicit MissingReferenceError(const std::type_info& type);
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  bool IsAlive() const { return liveness_->alive; }
  const std::shared_ptr<Liveness>& LivenessToken() const { return liveness_; }
  // Never reused while the program runs, so it can key lookups that outlive the object
  int GetInstanceID() const { return instanceID_; }

 protected:
  Object() : liveness_(std::make_shared<Liveness>()) {}
  // Shares the liveness of an owner (a transform lives and dies with its object)
  explicit Object(std::shared_ptr<Liveness> shared) : liveness_(std::move(shared)) {}
  void MarkDestroyed() { liveness_->alive = false; }

 private:
  static int NextInstanceID();

  std::shared_ptr<Liveness> liveness_;
  int instanceID_ = NextInstanceID();
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : object_(object), liveness_(object ? object->LivenessToken() : nullptr) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

  explicit operator bool() const { return object_ && liveness_->alive; }
  T* get() const { return *this ? object_ : nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    if (!*this) throw MissingReferenceError(typeid(T));
    return *object_;
  }
  // Identity of the referenced object, even after its death; for lookups only, never dereference
  const void* Identity() const { return object_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

 private:
  T* object_ = nullptr;
  std::shared_ptr<Liveness> liveness_;
};

}  // namespace engine
