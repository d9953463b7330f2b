// The latest items up to a fixed count, oldest first. Once full, the newest takes the place of the
// oldest and reuses it (a string keeps its storage), so a record that keeps the latest events
// allocates nothing in play.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class RingBuffer {
 public:
  explicit RingBuffer(size_t capacity) : capacity_(capacity) { items_.reserve(capacity); }

  // The newest item, for the caller to fill in: a new one, or the oldest one's place
  T& Push() {
    if (items_.size() < capacity_) return items_.emplace_back();
    T& item = items_[first_];
    first_ = (first_ + 1) % capacity_;
    return item;
  }

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  // 0 is the oldest
  const T& operator[](size_t i) const { return items_[(first_ + i) % items_.size()]; }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[items_.size() - 1]; }

 private:
  size_t capacity_;
  std::vector<T> items_;
  // Where the oldest item is, once the ring is full
  size_t first_ = 0;
};

}  // namespace engine
