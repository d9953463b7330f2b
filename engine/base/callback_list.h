// A list of callbacks kept by the object that calls them; each entry is keyed by its owner and
// a slot so the owner can remove exactly what it added. Invoking works on a snapshot, so a
// callback may add or remove entries safely.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class CallbackList {
 public:
  // Adding a key that is already present changes nothing
  void Add(const void* owner, int slot, std::function<void(Args...)> callback) {
    if (Contains(owner, slot)) return;
    auto next = std::make_shared<std::vector<Entry>>(*entries_);
    next->push_back({owner, slot, std::move(callback)});
    entries_ = std::move(next);
  }
  void Remove(const void* owner, int slot) {
    if (!Contains(owner, slot)) return;
    auto next = std::make_shared<std::vector<Entry>>(*entries_);
    std::erase_if(*next, [&](const Entry& e) { return e.owner == owner && e.slot == slot; });
    entries_ = std::move(next);
  }
  bool Contains(const void* owner, int slot) const {
    return std::any_of(entries_->begin(), entries_->end(),
                       [&](const Entry& e) { return e.owner == owner && e.slot == slot; });
  }
  void Invoke(Args... args) const {
    auto snapshot = entries_;
    for (const Entry& entry : *snapshot) entry.callback(args...);
  }
  size_t size() const { return entries_->size(); }
  void Clear() { entries_ = std::make_shared<std::vector<Entry>>(); }

 private:
  struct Entry {
    const void* owner;
    int slot;
    std::function<void(Args...)> callback;
  };
  std::shared_ptr<const std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
};

}  // namespace engine
