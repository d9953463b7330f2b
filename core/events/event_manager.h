// The typed event bus: listeners register for one event class and receive every event of exactly
// that class raised afterwards.
#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/events/event_delegate.h"
#include "core/events/game_event.h"

namespace Orvane::Core::Runtime::EventManager {

// Single-threaded and synchronous: listeners run inside Raise, in the order they were added
class EventManager {
 public:
  EventManager() = default;
  EventManager(const EventManager&) = delete;
  EventManager& operator=(const EventManager&) = delete;

  static EventManager& Instance();

  // Adding a listener that is already registered changes nothing
  template <class T>
  void AddListener(const EventDelegate<T>& listener) {
    Add(EventDelegate<>(listener));
  }
  template <class T>
  void RemoveListener(const EventDelegate<T>& listener) {
    Remove(listener.Key());
  }

  // Only listeners of the event's exact run-time class are called, never those of its bases.
  // An exception from a listener reaches the caller and the remaining listeners are not called.
  void Raise(GameEvent& event);

  int DelegateLookupCount() const { return static_cast<int>(delegateLookup_.size()); }
  template <class T>
  bool HasEntryFor() const {
    return delegates_.contains(typeid(T));
  }
  void Clear();

 private:
  // Never changed in place: a raise keeps the list it started with while listeners edit the map
  using DelegateList = std::vector<EventDelegate<>>;

  void Add(const EventDelegate<>& listener);
  void Remove(const DelegateKey& key);
  void DropDeadListeners(std::type_index type);

  std::unordered_map<std::type_index, std::shared_ptr<const DelegateList>> delegates_;
  std::unordered_map<DelegateKey, EventDelegate<>> delegateLookup_;
};

}  // namespace Orvane::Core::Runtime::EventManager
