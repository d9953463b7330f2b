// Interface of objects that register their own listeners on the event bus.
#pragma once

namespace Orvane::Core::Runtime::EventManager {

class IEventHandler {
 public:
  virtual ~IEventHandler() = default;

  virtual void SubscribeEvents() = 0;
  virtual void UnsubscribeEvents() = 0;
};

}  // namespace Orvane::Core::Runtime::EventManager
