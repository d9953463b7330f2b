// A plain object kept by a MemoryPool; Reset runs each time it is given back.
#pragma once

namespace Orvane::Core::Runtime::Pool {

class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual void Reset() = 0;
};

}  // namespace Orvane::Core::Runtime::Pool
