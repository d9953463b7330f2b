// An object the tick manager calls once per frame, in the group its ID names.
#pragma once

namespace Orvane::Core::Runtime::TickManager {

class ITickable {
 public:
  virtual int GetId() = 0;
  virtual void OnTickableEnabled() = 0;
  virtual void OnTickableDisabled() = 0;
  virtual void OnTickableUpdated(float dt) = 0;
  // The position the manager gave it in its group when it was added; not kept up to date
  virtual void SetListIndex(int index) = 0;
  virtual int GetListIndex() = 0;

 protected:
  ~ITickable() = default;
};

}  // namespace Orvane::Core::Runtime::TickManager
