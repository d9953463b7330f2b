/*
 * Keeps one immutable handler list per message type and replaces the whole list whenever a
 * subscription is added or removed. The mutex covers the map and the id counter, but not the
 * handler calls: Publish takes a shared pointer from Handlers and walks that list unlocked. A
 * handler may therefore subscribe, dispose or publish during a call, and a publish under way still
 * uses the list it began with.
 */
#include "engine/base/message_broker.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace detail {

// Shared with every Subscription through a weak pointer, so disposing outlives the broker safely
struct BrokerState {
  std::mutex mutex;
  // Ids start at 1, which leaves 0 for a token without a subscription.
  std::uint64_t nextId = 1;
  std::unordered_map<std::type_index, std::shared_ptr<const BrokerHandlerList>> lists;

  void Remove(std::type_index type, std::uint64_t id) {
    std::lock_guard lock(mutex);
    auto found = lists.find(type);
    if (found == lists.end()) return;
    const BrokerHandlerList& current = *found->second;
    auto isGone = [id](const BrokerHandler& handler) { return handler.id == id; };
    // Nothing matches after Clear followed by a new subscription to the type, so the current list
    // stays in place uncopied.
    if (std::none_of(current.begin(), current.end(), isGone)) return;
    auto next = std::make_shared<BrokerHandlerList>();
    next->reserve(current.size() - 1);
    // The copy keeps the remaining handlers in subscription order, which is the order Publish
    // calls them in.
    std::remove_copy_if(current.begin(), current.end(), std::back_inserter(*next), isGone);
    if (next->empty()) {
      lists.erase(found);
    } else {
      found->second = std::move(next);
    }
  }
};

}  // namespace detail

Subscription::Subscription(std::weak_ptr<detail::BrokerState> broker, std::type_index type,
                           std::uint64_t id)
    : broker_(std::move(broker)), type_(type), id_(id) {}

Subscription::Subscription(Subscription&& other) noexcept
    : broker_(std::move(other.broker_)), type_(other.type_), id_(std::exchange(other.id_, 0)) {}

// The subscription this token held before is not disposed; its handler stays subscribed.
Subscription& Subscription::operator=(Subscription&& other) noexcept {
  broker_ = std::move(other.broker_);
  type_ = other.type_;
  id_ = std::exchange(other.id_, 0);
  return *this;
}

void Subscription::Dispose() {
  // Locking keeps the state alive throughout Remove, and yields null once the broker is gone.
  if (auto broker = broker_.lock()) broker->Remove(type_, id_);
  broker_.reset();
  id_ = 0;
}

MessageBroker::MessageBroker() : state_(std::make_shared<detail::BrokerState>()) {}

void MessageBroker::Clear() {
  std::lock_guard lock(state_->mutex);
  // The id counter is not reset, so a token from before the clear cannot remove a later handler.
  state_->lists.clear();
}

std::shared_ptr<const detail::BrokerHandlerList> MessageBroker::Handlers(
    std::type_index type) const {
  std::lock_guard lock(state_->mutex);
  auto found = state_->lists.find(type);
  return found == state_->lists.end() ? nullptr : found->second;
}

Subscription MessageBroker::Add(std::type_index type, std::shared_ptr<const void> function) {
  std::lock_guard lock(state_->mutex);
  const std::uint64_t id = state_->nextId++;
  std::shared_ptr<const detail::BrokerHandlerList>& slot = state_->lists[type];
  // Copying the list copies shared pointers to the functions, not the functions themselves.
  auto next = slot ? std::make_shared<detail::BrokerHandlerList>(*slot)
                   : std::make_shared<detail::BrokerHandlerList>();
  next->push_back({id, std::move(function)});
  slot = std::move(next);
  return Subscription(state_, type, id);
}

}  // namespace engine
