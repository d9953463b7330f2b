// Routines that wait and resume: C++20 coroutines started on a component. A routine runs at once
// until its first wait; the scheduler resumes it when the wait is over and drops it when its
// component's object is deactivated or destroyed.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

class Component;
struct Time;

class CoroutineScheduler;

// What a suspended routine waits for; the awaitable fills in the kind and the amount, the
// scheduler anchors it to the clock when the routine suspends
struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, RealtimeSeconds, EndOfFrame, Until, Routine };
  Kind kind = Kind::None;
  double seconds = 0.0;
  double until = 0.0;
  long long frame = 0;
  std::function<bool()> condition;
  std::shared_ptr<bool> childDone;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    CoroutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    std::exception_ptr error;
    std::shared_ptr<bool> done = std::make_shared<bool>(false);

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() { *done = true; }
    void unhandled_exception() {
      error = std::current_exception();
      *done = true;
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine from another routine starts it and resumes the caller when it ends
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle caller);
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// `co_await NextFrame{}` resumes in the next frame's routine pass
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

// Game seconds (scaled by the time scale)
struct WaitForSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

// Resumes after rendering, before pending destructions
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

class CoroutineId {
 public:
  CoroutineId() = default;
  explicit CoroutineId(long long id) : id_(id) {}
  explicit operator bool() const { return id_ != 0; }
  long long Value() const { return id_; }

 private:
  long long id_ = 0;
};

class CoroutineScheduler {
 public:
  explicit CoroutineScheduler(const Time& time) : time_(time) {}
  ~CoroutineScheduler();

  CoroutineId Start(Component& owner, Routine routine);
  void Stop(CoroutineId id);
  void StopAll(const Component& owner);
  // The routine pass after the frame updates
  void ResumeFramePass();
  void ResumeEndOfFramePass();
  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    long long id;
    const Component* owner;
    std::shared_ptr<Liveness> ownerLiveness;
    Routine::Handle handle;
  };

  static bool IsLive(const Entry& entry);
  bool IsDue(const RoutineWait& wait, bool endOfFrame) const;
  // Runs the routine until its next wait; false when it has ended
  bool Run(Entry& entry);
  void Advance(size_t index);
  void End(size_t index);
  static void ReportFailure(std::exception_ptr error);
  void Resume(bool endOfFrame);
  void RemoveFinished();

  const Time& time_;
  std::vector<Entry> entries_;
  long long nextId_ = 1;
  int resumeDepth_ = 0;
};

}  // namespace engine
