// Typed, synchronous publish/subscribe so systems can announce events without knowing who listens.
// Each world has its own (ObjectWorld::messages()): a publish never reaches another world.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

struct BrokerState;

struct BrokerHandler {
  std::uint64_t id;
  // Points to a std::function<void(const T&)> for the T the list is keyed by
  std::shared_ptr<const void> function;
};

// Never changed once published; subscribing or disposing swaps in a new list
using BrokerHandlerList = std::vector<BrokerHandler>;

}  // namespace detail

// Token for one subscription. Dropping it keeps the subscription alive; only Dispose ends it.
class Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&& other) noexcept;
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  // Safe to call twice, after MessageBroker::Clear, or after the broker is gone
  void Dispose();

 private:
  friend class MessageBroker;
  Subscription(std::weak_ptr<detail::BrokerState> broker, std::type_index type, std::uint64_t id);

  std::weak_ptr<detail::BrokerState> broker_;
  std::type_index type_ = typeid(void);
  std::uint64_t id_ = 0;
};

class MessageBroker {
 public:
  MessageBroker();
  MessageBroker(const MessageBroker&) = delete;
  MessageBroker& operator=(const MessageBroker&) = delete;

  // Delivers to the subscribers of exactly T present when the call starts, in subscription order.
  // A handler's exception propagates to the publisher and skips the remaining handlers.
  template <class T>
  void Publish(const T& message) {
    const std::shared_ptr<const detail::BrokerHandlerList> handlers = Handlers(typeid(T));
    if (!handlers) return;
    for (const detail::BrokerHandler& handler : *handlers) {
      (*static_cast<const std::function<void(const T&)>*>(handler.function.get()))(message);
    }
  }

  // Kept, for the subscriber to dispose when it goes: a dropped token leaves the handler subscribed
  // for good
  template <class T>
  [[nodiscard]] Subscription Subscribe(std::function<void(const T&)> handler) {
    if (!handler) return {};
    return Add(typeid(T),
               std::make_shared<const std::function<void(const T&)>>(std::move(handler)));
  }

  void Clear();

 private:
  std::shared_ptr<const detail::BrokerHandlerList> Handlers(std::type_index type) const;
  Subscription Add(std::type_index type, std::shared_ptr<const void> function);

  std::shared_ptr<detail::BrokerState> state_;
};

}  // namespace engine
