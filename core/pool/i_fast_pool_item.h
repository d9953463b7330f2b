// A component of a pooled copy that wants to know when the copy is handed out or taken back.
#pragma once

namespace Orvane::Core::Runtime::Pool {

class IFastPoolItem {
 public:
  virtual ~IFastPoolItem() = default;
  // After the copy has been activated and placed
  virtual void OnFastInstantiate() = 0;
  // While the copy is still active, just before it is deactivated
  virtual void OnFastDestroy() = 0;
};

}  // namespace Orvane::Core::Runtime::Pool
