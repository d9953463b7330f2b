// The typed event bus: registration bookkeeping and dispatch.
#include "core/events/event_manager.h"

#include <algorithm>
#include <iterator>

namespace Orvane::Core::Runtime::EventManager {

// Keeps each listener in two places: a per-class list that gives the calling order, and a lookup
// by key that detects duplicates and finds the class on removal. Adding, removing and pruning must
// update both together. Lists are replaced rather than edited, so a raise can walk its own while
// listeners change the registrations.
EventManager& EventManager::Instance() {
  static EventManager instance;
  return instance;
}

void EventManager::Add(const EventDelegate<>& listener) {
  const auto found = delegateLookup_.find(listener.Key());
  if (found != delegateLookup_.end()) {
    if (found->second.IsReceiverAlive()) return;
    // A new object at a dead receiver's address must not inherit a registration that the next
    // raise would drop
    Remove(listener.Key());
  }

  auto& list = delegates_[listener.EventType()];
  auto grown = list ? std::make_shared<DelegateList>(*list) : std::make_shared<DelegateList>();
  grown->push_back(listener);
  list = std::move(grown);
  delegateLookup_.emplace(listener.Key(), listener);
}

void EventManager::Remove(const DelegateKey& key) {
  const auto found = delegateLookup_.find(key);
  if (found == delegateLookup_.end()) return;

  // Not checked against end(), because a key in the lookup always has a list under its event
  // class.
  const auto entry = delegates_.find(found->second.EventType());
  auto shrunk = std::make_shared<DelegateList>();
  std::ranges::copy_if(*entry->second, std::back_inserter(*shrunk),
                       [&](const EventDelegate<>& listener) { return listener.Key() != key; });
  if (shrunk->empty()) {
    delegates_.erase(entry);
  } else {
    entry->second = std::move(shrunk);
  }
  delegateLookup_.erase(found);
}

void EventManager::Raise(GameEvent& event) {
  const std::type_index type(typeid(event));
  const auto entry = delegates_.find(type);
  if (entry == delegates_.end()) return;

  // Sharing ownership keeps this list alive if a listener replaces or erases the entry. With A and
  // B registered, B is still called when A removes it, while a C added by A waits for the next
  // raise.
  const std::shared_ptr<const DelegateList> snapshot = entry->second;
  bool sawDead = false;
  for (const EventDelegate<>& listener : *snapshot) {
    if (listener.IsReceiverAlive()) {
      listener(event);
    } else {
      sawDead = true;
    }
  }
  if (sawDead) DropDeadListeners(type);
}

void EventManager::DropDeadListeners(std::type_index type) {
  // A listener may have removed the whole entry during the raise
  const auto entry = delegates_.find(type);
  if (entry == delegates_.end()) return;

  // Filters the current list, not the raise's snapshot, so registrations made during the raise
  // survive.
  auto alive = std::make_shared<DelegateList>();
  for (const EventDelegate<>& listener : *entry->second) {
    if (listener.IsReceiverAlive()) {
      alive->push_back(listener);
    } else {
      delegateLookup_.erase(listener.Key());
    }
  }
  if (alive->empty()) {
    delegates_.erase(entry);
  } else {
    entry->second = std::move(alive);
  }
}

void EventManager::Clear() {
  delegates_.clear();
  delegateLookup_.clear();
}

}  // namespace Orvane::Core::Runtime::EventManager
