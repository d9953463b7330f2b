// A main-thread queue that a test drains itself, for SDK clients that post their completions.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "sdk/main_thread.h"

namespace test_support {

class MainThreadQueue {
 public:
  sdk::MainThreadPost Post() {
    return [this](std::function<void()> callback) {
      {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(callback));
      }
      posted_.notify_all();
    };
  }

  // Waits until `count` callbacks wait to be drained, so that a test knows another thread got
  // as far as posting; false when `limit` passed first
  bool WaitUntilPosted(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, limit, [&] { return pending_.size() >= count; });
  }

  // Runs what was posted until `done` holds; false when `limit` passed first
  bool DrainUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      Drain();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  void Drain() {
    std::vector<std::function<void()>> callbacks;
    {
      std::lock_guard lock(mutex_);
      callbacks.swap(pending_);
    }
    for (auto& callback : callbacks) callback();
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace test_support
