// Listeners of the event bus: a receiver object bound to one of its member functions.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "core/events/game_event.h"
#include "engine/scene/object.h"

namespace Orvane::Core::Runtime::EventManager {

// Identity of a listener: its receiver and the bytes of its member-function pointer. Member
// pointers cannot be hashed or ordered, so their bytes are copied into a zero-filled buffer.
struct DelegateKey {
  static constexpr std::size_t kMethodBytes = 2 * sizeof(void*);

  void* receiver = nullptr;
  std::array<std::byte, kMethodBytes> method{};

  friend bool operator==(const DelegateKey&, const DelegateKey&) = default;
};

namespace detail {

using Thunk = void (*)(const DelegateKey& key, GameEvent& event);

// Engine objects are held weakly through their liveness token; other receivers by raw pointer,
// which their owner must remove before they die
struct Binding {
  DelegateKey key;
  Thunk thunk = nullptr;
  std::shared_ptr<engine::Liveness> liveness;

  bool ReceiverAlive() const { return !liveness || liveness->alive; }
};

template <class C, class T>
void CallMember(const DelegateKey& key, GameEvent& event) {
  void (C::*method)(T&) = nullptr;
  std::memcpy(&method, key.method.data(), sizeof(method));
  (static_cast<C*>(key.receiver)->*method)(static_cast<T&>(event));
}

}  // namespace detail

// EventDelegate<T> listens to events of class T; EventDelegate<> is the same listener with its
// event class erased, as the bus stores it
template <class T = void>
class EventDelegate;

template <>
class EventDelegate<void>;

template <class T>
requires std::derived_from<T, GameEvent>
class EventDelegate<T> {
 public:
  template <class R, class C>
  requires std::convertible_to<R*, C*> EventDelegate(R* receiver, void (C::*method)(T&)) {
    static_assert(sizeof(method) <= DelegateKey::kMethodBytes,
                  "member-function pointers must fit the identity buffer");
    binding_.key.receiver = static_cast<C*>(receiver);
    std::memcpy(binding_.key.method.data(), &method, sizeof(method));
    binding_.thunk = &detail::CallMember<C, T>;
    if constexpr (std::derived_from<R, engine::Object>) {
      binding_.liveness = receiver->LivenessToken();
    }
  }

  // Does not check the receiver; callers test IsReceiverAlive first, as the bus does
  void operator()(T& event) const { binding_.thunk(binding_.key, event); }
  bool IsReceiverAlive() const { return binding_.ReceiverAlive(); }
  const DelegateKey& Key() const { return binding_.key; }

  friend bool operator==(const EventDelegate& a, const EventDelegate& b) {
    return a.Key() == b.Key();
  }

 private:
  friend class EventDelegate<>;
  detail::Binding binding_;
};

template <>
class EventDelegate<void> {
 public:
  // Explicit: the result accepts any event, so erasing must be a deliberate act
  template <class T>
  explicit EventDelegate(const EventDelegate<T>& typed)
      : binding_(typed.binding_), eventType_(typeid(T)) {}

  // The event must be of the class returned by EventType
  void operator()(GameEvent& event) const { binding_.thunk(binding_.key, event); }
  bool IsReceiverAlive() const { return binding_.ReceiverAlive(); }
  const DelegateKey& Key() const { return binding_.key; }
  std::type_index EventType() const { return eventType_; }

  friend bool operator==(const EventDelegate& a, const EventDelegate& b) {
    return a.Key() == b.Key();
  }

 private:
  detail::Binding binding_;
  std::type_index eventType_;
};

}  // namespace Orvane::Core::Runtime::EventManager

template <>
struct std::hash<Orvane::Core::Runtime::EventManager::DelegateKey> {
  std::size_t operator()(const Orvane::Core::Runtime::EventManager::DelegateKey& key) const {
    const std::size_t receiver = std::hash<void*>{}(key.receiver);
    const std::string_view bytes(reinterpret_cast<const char*>(key.method.data()),
                                 key.method.size());
    return receiver ^
           (std::hash<std::string_view>{}(bytes) + 0x9e3779b9 + (receiver << 6) + (receiver >> 2));
  }
};

template <class T>
struct std::hash<Orvane::Core::Runtime::EventManager::EventDelegate<T>> {
  std::size_t operator()(const Orvane::Core::Runtime::EventManager::EventDelegate<T>& d) const {
    return std::hash<Orvane::Core::Runtime::EventManager::DelegateKey>{}(d.Key());
  }
};
