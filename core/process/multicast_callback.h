// An ordered list of callbacks that behaves like a multicast delegate: the same callback may be
// added more than once, and removing drops the last entry added under that key.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace Orvane::Core::Runtime::Process {

// Entries are keyed by an owner and a slot, so the owner can remove exactly what it added
template <class... Args>
class MulticastCallback {
 public:
  using Callback = std::function<void(Args...)>;

  void Add(const void* owner, int slot, Callback callback) {
    auto next = entries_ ? std::make_shared<Entries>(*entries_) : std::make_shared<Entries>();
    next->push_back({owner, slot, std::move(callback)});
    entries_ = std::move(next);
  }

  void Remove(const void* owner, int slot) {
    if (!entries_) return;
    const auto last = std::find_if(entries_->rbegin(), entries_->rend(), [&](const Entry& e) {
      return e.owner == owner && e.slot == slot;
    });
    if (last == entries_->rend()) return;
    const auto index = std::distance(entries_->begin(), last.base()) - 1;
    auto next = std::make_shared<Entries>(*entries_);
    next->erase(next->begin() + index);
    entries_ = next->empty() ? nullptr : std::move(next);
  }

  // Runs the entries present when the call began, in the order added; callbacks may add or
  // remove entries meanwhile
  void Invoke(Args... args) const {
    const std::shared_ptr<const Entries> snapshot = entries_;
    if (!snapshot) return;
    for (const Entry& entry : *snapshot) entry.callback(args...);
  }

  std::size_t Count() const { return entries_ ? entries_->size() : 0; }

 private:
  struct Entry {
    const void* owner;
    int slot;
    Callback callback;
  };
  using Entries = std::vector<Entry>;

  // Replaced on every edit, never changed in place, so an invocation can keep the list it
  // started with without copying it; empty is null
  std::shared_ptr<const Entries> entries_;
};

}  // namespace Orvane::Core::Runtime::Process
