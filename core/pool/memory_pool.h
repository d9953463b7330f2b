// A thread-safe pool of plain (non-scene) objects: preloaded once, reset on every return.
#pragma once

#include <concepts>
#include <memory>
#include <mutex>
#include <stack>
#include <vector>

#include "core/pool/i_poolable.h"

namespace Orvane::Core::Runtime::Pool {

template <class T>
requires std::derived_from<T, IPoolable> && std::default_initializable<T>
class MemoryPool {
 public:
  // Preloads `maxCount` items (none when it is not positive); the pool keeps every freed item
  explicit MemoryPool(int maxCount) {
    std::vector<std::unique_ptr<T>> items;
    if (maxCount > 0) {
      items.reserve(static_cast<size_t>(maxCount));
      for (int i = 0; i < maxCount; ++i) items.push_back(std::make_unique<T>());
    }
    _items = Stack(std::move(items));
  }
  MemoryPool(const MemoryPool&) = delete;
  MemoryPool& operator=(const MemoryPool&) = delete;

  // A kept item, or a new one when none is left
  std::unique_ptr<T> Get() {
    std::lock_guard lock(_sync);
    if (_items.empty()) return std::make_unique<T>();
    std::unique_ptr<T> item = std::move(_items.top());
    _items.pop();
    return item;
  }

  // Resets the item and keeps it; an empty pointer is ignored
  void Free(std::unique_ptr<T> item) {
    if (!item) return;
    std::lock_guard lock(_sync);
    item->Reset();
    _items.push(std::move(item));
  }

 private:
  using Stack = std::stack<std::unique_ptr<T>, std::vector<std::unique_ptr<T>>>;

  Stack _items;
  std::mutex _sync;
};

}  // namespace Orvane::Core::Runtime::Pool
