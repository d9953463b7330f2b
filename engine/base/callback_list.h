// A list of callbacks kept by the object that calls them; each entry is keyed by its owner and
// a slot so the owner can remove exactly what it added. A call reaches the entries present when it
// began, in the order they were added, so a callback may add or remove entries safely: one added
// during a call waits for the next, one removed during a call is still reached by it. Entries are
// kept in place and reused, so adding and removing allocate nothing once the list has been as
// long before; a crowd's followers join and leave in the middle of frames.
#pragma once

#include <algorithm>
#include <cstdint>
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
    std::unique_ptr<Entry> entry;
    if (spare_.empty()) {
      entry = std::make_unique<Entry>();
    } else {
      entry = std::move(spare_.back());
      spare_.pop_back();
    }
    entry->owner = owner;
    entry->slot = slot;
    entry->callback = std::move(callback);
    entry->removedAt = 0;
    entries_.push_back(std::move(entry));
  }
  void Remove(const void* owner, int slot) {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) {
      return e->Live() && e->owner == owner && e->slot == slot;
    });
    if (found == entries_.end()) return;
    if (running_ > 0) {
      MarkRemoved(**found);
      return;
    }
    const size_t firstSpare = spare_.size();
    spare_.push_back(std::move(*found));
    entries_.erase(found);
    ReleaseCallbacks(firstSpare);
  }
  bool Contains(const void* owner, int slot) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
      return e->Live() && e->owner == owner && e->slot == slot;
    });
  }
  void Invoke(Args... args) {
    const std::uint64_t started = ++clock_;
    // Entries added from here on lie past the end of the call
    const size_t count = entries_.size();
    ++running_;
    struct Finish {
      CallbackList& list;
      ~Finish() {
        if (--list.running_ == 0) list.DropRemoved();
      }
    } finish{*this};
    for (size_t i = 0; i < count; ++i) {
      // Indexed afresh each time: a callback may add entries, and the list of them grow
      Entry& entry = *entries_[i];
      if (entry.Live() || entry.removedAt > started) entry.callback(args...);
    }
  }
  size_t size() const { return entries_.size() - removedWhileRunning_; }
  void Clear() {
    if (running_ > 0) {
      for (auto& entry : entries_) {
        if (entry->Live()) MarkRemoved(*entry);
      }
      return;
    }
    const size_t firstSpare = spare_.size();
    for (auto& entry : entries_) spare_.push_back(std::move(entry));
    entries_.clear();
    ReleaseCallbacks(firstSpare);
  }

 private:
  struct Entry {
    const void* owner = nullptr;
    int slot = 0;
    std::function<void(Args...)> callback;
    // The clock at its removal while calls were under way; 0 while it is in the list
    std::uint64_t removedAt = 0;

    bool Live() const { return removedAt == 0; }
  };

  void MarkRemoved(Entry& entry) {
    entry.removedAt = ++clock_;
    ++removedWhileRunning_;
  }
  // Once no call is under way, the entries removed during the calls leave the list
  void DropRemoved() {
    if (removedWhileRunning_ == 0) return;
    removedWhileRunning_ = 0;
    const size_t firstSpare = spare_.size();
    for (auto& entry : entries_) {
      if (!entry->Live()) spare_.push_back(std::move(entry));
    }
    std::erase(entries_, nullptr);
    ReleaseCallbacks(firstSpare);
  }
  // What the callbacks hold goes once the list is in order again: a callback's captures may
  // reach back into the list as they end
  void ReleaseCallbacks(size_t firstSpare) {
    for (size_t i = firstSpare; i < spare_.size(); ++i) spare_[i]->callback = nullptr;
  }

  // Each entry stays where it is while its callback runs, whatever the list does meanwhile
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<Entry>> spare_;
  // Ticks at each call and each removal during one, so that a call tells the entries removed
  // before it began from those removed while it ran
  std::uint64_t clock_ = 0;
  int running_ = 0;
  size_t removedWhileRunning_ = 0;
};

}  // namespace engine
